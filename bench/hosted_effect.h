// A plug-in effect driven the way a host drives it: loaded with the system
// loader, created through its exported entry, and from then on reached only
// through its AEffect record (the host kit's VST 2.4 instance).
#pragma once

#include <memory>
#include <string>

#include "bench_settings.h"
#include "vst2_instance.h"

namespace bench {

class HostedEffect {
public:
    // Loads the library at path (kept loaded until the program ends), creates
    // one instance and sends the usual start-up requests with the given rate
    // and largest block; null with a reason in error when that fails.
    static std::unique_ptr<HostedEffect> open(const std::string& path, float sampleRate, int maxBlock,
                                              std::string& error);
    // Switches the instance off; the kit's instance then closes it.
    ~HostedEffect();
    HostedEffect(const HostedEffect&) = delete;
    HostedEffect& operator=(const HostedEffect&) = delete;

    bool canProcessDouble() const { return instance_.hasFlag(vst::effFlagsCanDoubleReplacing); }
    int parameterCount() const { return instance_.aeffect()->numParams; }
    void setParameter(int index, float value) { instance_.setParameter(index, value); }
    // Sets input, treble and bass (parameters 0, 1, 2) to the settings' values.
    void apply(const EffectSettings& settings);

    // One processing call through the record's replacing entries.
    void process(float** inputs, float** outputs, int frames) { instance_.process(inputs, outputs, frames); }
    void process(double** inputs, double** outputs, int frames) { instance_.process(inputs, outputs, frames); }

private:
    explicit HostedEffect(hostkit::Vst2Instance instance) : instance_(std::move(instance)) {}
    hostkit::Vst2Instance instance_;
};

}  // namespace bench
