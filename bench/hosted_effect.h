// A plug-in effect driven the way a host drives it: loaded with the system
// loader, created through its exported entry, and from then on reached only
// through its AEffect record.
#pragma once

#include <memory>
#include <string>

#include "aeffect.h"
#include "bench_settings.h"
#include "plugin_library.h"

namespace bench {

class HostedEffect {
public:
    // Loads the library at path (kept loaded until the program ends), creates
    // one instance and sends the usual start-up requests with the given rate
    // and largest block; null with a reason in error when that fails.
    static std::unique_ptr<HostedEffect> open(const std::string& path, float sampleRate, int maxBlock,
                                              std::string& error);
    // Switches the instance off and closes it.
    ~HostedEffect();
    HostedEffect(const HostedEffect&) = delete;
    HostedEffect& operator=(const HostedEffect&) = delete;

    bool canProcessDouble() const { return (effect_->flags & vst::effFlagsCanDoubleReplacing) != 0; }
    int parameterCount() const { return effect_->numParams; }
    void setParameter(int index, float value) { effect_->setParameter(effect_, index, value); }
    // Sets input, treble and bass (parameters 0, 1, 2) to the settings' values.
    void apply(const EffectSettings& settings);

    // One processing call through the record's replacing entries.
    void process(float** inputs, float** outputs, int frames) {
        effect_->processReplacing(effect_, inputs, outputs, frames);
    }
    void process(double** inputs, double** outputs, int frames) {
        effect_->processDoubleReplacing(effect_, inputs, outputs, frames);
    }

private:
    explicit HostedEffect(vst::AEffect* effect) : effect_(effect) {}
    vst::intptr dispatch(vst::int32 opcode, vst::int32 index, vst::intptr value, void* ptr, float opt);
    vst::AEffect* effect_;
};

}  // namespace bench
