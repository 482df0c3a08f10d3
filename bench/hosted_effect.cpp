/*
 * Brings a plug-in from a path to a running stereo instance and switches it off again at the end.
 * open takes the library from a cache, calls its entry, checks the record it gets back, and only
 * then sends the start-up requests; a failure at any step returns null.
 */
#include "hosted_effect.h"

#include <map>

#include "shared_library.h"
#include "vst2_entry.h"

namespace bench {

namespace {

// Libraries stay loaded for the whole run: loading is not what is measured,
// and unloading under a live instance would be a fault.
hostkit::SharedLibrary* loadOnce(const std::string& path, std::string& error) {
    // Keyed by the path as written, so two spellings of one file make two entries. A failed load
    // is not stored, and a later call tries again.
    static std::map<std::string, std::unique_ptr<hostkit::SharedLibrary>> libraries;
    auto found = libraries.find(path);
    if (found != libraries.end()) return found->second.get();
    std::unique_ptr<hostkit::SharedLibrary> library = hostkit::SharedLibrary::open(path, error);
    if (!library) return nullptr;
    return libraries.emplace(path, std::move(library)).first->second.get();
}

}  // namespace

std::unique_ptr<HostedEffect> HostedEffect::open(const std::string& path, float sampleRate, int maxBlock,
                                                 std::string& error) {
    hostkit::SharedLibrary* library = loadOnce(path, error);
    if (library == nullptr) return nullptr;
    const hostkit::Vst2Entry entry = hostkit::vst2MainEntry(*library);
    if (entry == nullptr) {
        error = path + " exports neither VSTPluginMain nor main";
        return nullptr;
    }
    vst::AEffect* effect = entry(&hostkit::quietHostCallback);
    // The magic number is checked before any other field is read, since it marks the record as an
    // AEffect.
    if (effect == nullptr || effect->magic != vst::kEffectMagic) {
        error = path + " gave no effect";
        return nullptr;
    }
    hostkit::Vst2Instance instance(effect);
    if (effect->numInputs != 2 || effect->numOutputs != 2 || !instance.hasFlag(vst::effFlagsCanReplacing)) {
        error = path + " is not a stereo replacing effect";
        return nullptr;
    }
    // The order matters: the effect is opened, told its rate and largest block, and switched on
    // last, so both are known when it prepares to process.
    instance.dispatch(vst::effOpen);
    instance.dispatch(vst::effSetSampleRate, 0, 0, nullptr, sampleRate);
    instance.dispatch(vst::effSetBlockSize, 0, maxBlock);
    instance.dispatch(vst::effMainsChanged, 0, 1);
    return std::unique_ptr<HostedEffect>(new HostedEffect(std::move(instance)));
}

// The destructor's body runs before instance_ is destroyed, so the request still reaches a live
// effect.
HostedEffect::~HostedEffect() { instance_.dispatch(vst::effMainsChanged, 0, 0); }

void HostedEffect::apply(const EffectSettings& settings) {
    setParameter(0, settings.input);
    setParameter(1, settings.treble);
    setParameter(2, settings.bass);
}

}  // namespace bench
