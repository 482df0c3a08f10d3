#include "hosted_effect.h"

#include <map>

namespace bench {

namespace {

vst::intptr VST_CALL hostCallback(vst::AEffect*, vst::int32 opcode, vst::int32, vst::intptr, void*, float) {
    return opcode == vst::audioMasterVersion ? vst::kVstVersion : 0;
}

// Libraries stay loaded for the whole run: loading is not what is measured,
// and unloading under a live instance would be a fault.
vsthost::PluginLibrary* loadOnce(const std::string& path, std::string& error) {
    static std::map<std::string, std::unique_ptr<vsthost::PluginLibrary>> libraries;
    auto found = libraries.find(path);
    if (found != libraries.end()) return found->second.get();
    std::unique_ptr<vsthost::PluginLibrary> library = vsthost::PluginLibrary::open(path, error);
    if (!library) return nullptr;
    return libraries.emplace(path, std::move(library)).first->second.get();
}

}  // namespace

std::unique_ptr<HostedEffect> HostedEffect::open(const std::string& path, float sampleRate, int maxBlock,
                                                 std::string& error) {
    vsthost::PluginLibrary* library = loadOnce(path, error);
    if (library == nullptr) return nullptr;
    vsthost::PluginEntry entry = library->mainEntry();
    if (entry == nullptr) {
        error = path + " exports neither VSTPluginMain nor main";
        return nullptr;
    }
    vst::AEffect* effect = entry(&hostCallback);
    if (effect == nullptr || effect->magic != vst::kEffectMagic) {
        error = path + " gave no effect";
        return nullptr;
    }
    if (effect->numInputs != 2 || effect->numOutputs != 2 || (effect->flags & vst::effFlagsCanReplacing) == 0) {
        effect->dispatcher(effect, vst::effClose, 0, 0, nullptr, 0.0f);
        error = path + " is not a stereo replacing effect";
        return nullptr;
    }
    std::unique_ptr<HostedEffect> hosted(new HostedEffect(effect));
    hosted->dispatch(vst::effOpen, 0, 0, nullptr, 0.0f);
    hosted->dispatch(vst::effSetSampleRate, 0, 0, nullptr, sampleRate);
    hosted->dispatch(vst::effSetBlockSize, 0, maxBlock, nullptr, 0.0f);
    hosted->dispatch(vst::effMainsChanged, 0, 1, nullptr, 0.0f);
    return hosted;
}

HostedEffect::~HostedEffect() {
    dispatch(vst::effMainsChanged, 0, 0, nullptr, 0.0f);
    dispatch(vst::effClose, 0, 0, nullptr, 0.0f);
}

void HostedEffect::apply(const EffectSettings& settings) {
    setParameter(0, settings.input);
    setParameter(1, settings.treble);
    setParameter(2, settings.bass);
}

vst::intptr HostedEffect::dispatch(vst::int32 opcode, vst::int32 index, vst::intptr value, void* ptr, float opt) {
    return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
}

}  // namespace bench
