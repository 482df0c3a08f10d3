// The library's exported entry: asks the host for its version, then creates
// one effect instance and hands back its AEffect record.
#include "entry.h"

#include <cstring>
#include <new>

#include "tone_plugin.h"

#if defined(_WIN32)
#define TONNERELL3_EXPORT extern "C"
#else
#define TONNERELL3_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace tonnerell3::vst2_shell {

vst_base::AudioEffect* createEffectInstance(vst::audioMasterCallback audioMaster) noexcept {
    void* storage = ::operator new(sizeof(Tonnerell3), std::nothrow);
    if (storage == nullptr) return nullptr;
    std::memset(storage, 0, sizeof(Tonnerell3));
    // The constructor allocates and throws nothing; plain operator delete
    // frees the instance on effClose.
    return new (storage) Tonnerell3(audioMaster);
}

}  // namespace tonnerell3::vst2_shell

TONNERELL3_EXPORT vst::AEffect* VST_CALL VSTPluginMain(vst::audioMasterCallback audioMaster) {
    if (audioMaster == nullptr) return nullptr;
    if (audioMaster(nullptr, vst::audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;
    vst_base::AudioEffect* effect = tonnerell3::vst2_shell::createEffectInstance(audioMaster);
    return effect != nullptr ? effect->getAeffect() : nullptr;
}

#if !defined(_WIN32)
// The older hosts' entry name; the same function under a second symbol.
TONNERELL3_EXPORT vst::AEffect* VST_CALL mainEntryAlias(vst::audioMasterCallback audioMaster) __asm__("main")
    __attribute__((alias("VSTPluginMain")));
#endif
