// A VST3 instance next to the test model, both starting from the same noise
// states (the model draws them from a seeded rand, which is seeded again
// before the instance is created), processing the same blocks.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "plugin_instance.h"
#include "processor_values.h"
#include "seeded_effect.h"
#include "host_value_rules.h"
#include "tone_model.h"

namespace vst3host {

using testhost::StereoBuffer;

class SeededPlugin {
public:
    explicit SeededPlugin(unsigned seed = 1, vst3::int32 sampleSize = vst3::kSample32) {
        model::seedLikeNewInstance(state, seed);
        seededState = state;
        plugin = std::make_unique<PluginInstance>();
        EXPECT_EQ(plugin->setup(double(settings.sampleRate), sampleSize), vst3::kResultOk);
        EXPECT_EQ(plugin->activate(), vst3::kResultOk);
    }

    // The rate through setupProcessing (to the model as the 32-bit float a
    // VST 2.4 host would hand over), then the settings as normalised values
    // in a block of no frames; the model takes them limited to 0..1.
    void set(const model::Settings& s, double rate) {
        reconfigure(rate, plugin->sampleSize);
        handToProcessor(*plugin, {{0, double(s.input)}, {1, double(s.treble)}, {2, double(s.bass)}});
        settings.input = model::fromNormalizedValue(s.input);
        settings.treble = model::fromNormalizedValue(s.treble);
        settings.bass = model::fromNormalizedValue(s.bass);
        settings.sampleRate = static_cast<float>(rate);
    }

    // Deactivates, sets up rate and sample size, and activates again, which
    // resets the instance's audio state, and so the model's, to a new one's.
    void reconfigure(double rate, vst3::int32 sampleSize) {
        plugin->component->setActive(0);
        EXPECT_EQ(plugin->setup(rate, sampleSize), vst3::kResultOk);
        EXPECT_EQ(plugin->activate(), vst3::kResultOk);
        state = seededState;
    }

    // Switches the processing width for the next blocks; a switch sets the
    // processor up again, and so resets it.
    template <typename Sample>
    void useWidthOf() {
        const vst3::int32 size = sizeof(Sample) == sizeof(float) ? vst3::kSample32 : vst3::kSample64;
        if (size != plugin->sampleSize) reconfigure(double(settings.sampleRate), size);
    }

    // One block through the instance (in place or not, with changes) and the
    // model; the instance's output is checked bit for bit and returned.
    template <typename Sample>
    StereoBuffer<Sample> processAndCompare(const StereoBuffer<Sample>& input, const std::string& what,
                                           bool inPlace = false, vst3::IParameterChanges* changes = nullptr) {
        StereoBuffer<Sample> in = input;
        StereoBuffer<Sample> out(in.frames(), Sample(-7)), expected(in.frames(), Sample(-7));
        const auto frames = static_cast<vst3::int32>(in.frames());
        vst3::tresult result;
        if (inPlace) {
            result = plugin->process(in.left.data(), in.right.data(), in.left.data(), in.right.data(), frames, changes);
            out = in;
        } else {
            result = plugin->process(in.left.data(), in.right.data(), out.left.data(), out.right.data(), frames,
                                     changes);
        }
        EXPECT_EQ(result, vst3::kResultOk) << what;
        model::process<Sample>(state, settings, input.left.data(), input.right.data(), expected.left.data(),
                               expected.right.data(), frames);
        testhost::SeededEffect::expectSame(out, expected, what);
        return out;
    }

    std::unique_ptr<PluginInstance> plugin;
    model::State state;
    // The model's state as the instance was created, for each activation.
    model::State seededState;
    model::Settings settings;
};

}  // namespace vst3host
