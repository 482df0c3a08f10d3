// A VST3 instance next to the test model (tests/common/model_rig.h), and on
// request the VST 2.4 build beside them, all starting from the same noise
// states, processing the same blocks.
#pragma once

#include <cstdint>
#include <memory>

#include "host_value_rules.h"
#include "model_rig.h"
#include "noise_signal.h"
#include "plugin_instance.h"
#include "processor_values.h"
#include "test_host.h"

namespace vst3host {

using testcommon::noiseSignal;
using testcommon::sameAudio;
using testcommon::StereoBuffer;

class SeededPlugin : public testcommon::ModelRig<SeededPlugin, PluginInstance, testhost::Effect> {
public:
    explicit SeededPlugin(unsigned seed = 1, vst3::int32 sampleSize = vst3::kSample32) : ModelRig(seed, 44100.0f) {
        plugin = std::make_unique<PluginInstance>();
        EXPECT_EQ(plugin->setup(double(settings.sampleRate), sampleSize), vst3::kResultOk);
        EXPECT_EQ(plugin->activate(), vst3::kResultOk);
    }

    // Normalised values are limited to 0..1 as doubles, then narrowed.
    static float stored(float value) { return model::fromNormalizedValue(value); }

    // The values as normalised values in a block of no frames.
    void apply(const model::Settings& s) {
        handToProcessor(*plugin, {{0, double(s.input)}, {1, double(s.treble)}, {2, double(s.bass)}});
    }

    // The rate through setupProcessing (to the model as the 32-bit float a
    // VST 2.4 host would hand over), then the values.
    void set(const model::Settings& s, double rate) {
        reconfigure(rate, plugin->sampleSize);
        expectRate(static_cast<float>(rate));
        ModelRig::set(s);
    }

    // Deactivates, sets up rate and sample size, and activates again, which
    // resets the instance's audio state, and so the model's, to a new one's.
    void reconfigure(double rate, vst3::int32 sampleSize) {
        plugin->component->setActive(0);
        EXPECT_EQ(plugin->setup(rate, sampleSize), vst3::kResultOk);
        EXPECT_EQ(plugin->activate(), vst3::kResultOk);
        restart();
    }

    // Switches the processing width for the next blocks; a switch sets the
    // processor up again, and so resets it.
    template <typename Sample>
    void useWidthOf() {
        const vst3::int32 size = sizeof(Sample) == sizeof(float) ? vst3::kSample32 : vst3::kSample64;
        if (size != plugin->sampleSize) reconfigure(double(settings.sampleRate), size);
    }

    template <typename Sample>
    bool runBlock(Sample* inL, Sample* inR, Sample* outL, Sample* outR, std::uint32_t frames,
                  vst3::IParameterChanges* changes = nullptr) {
        return plugin->process(inL, inR, outL, outR, static_cast<vst3::int32>(frames), changes) == vst3::kResultOk;
    }
};

}  // namespace vst3host
