// A VST3 instance next to the test model, both starting from the same noise
// states (the model draws them from a seeded rand, which is seeded again
// before the instance is created), processing the same blocks.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "plugin_instance.h"
#include "seeded_effect.h"
#include "tone_model.h"

namespace vst3host {

using testhost::StereoBuffer;

class SeededPlugin {
public:
    explicit SeededPlugin(unsigned seed = 1, vst3::int32 sampleSize = vst3::kSample32) {
        model::seedLikeNewInstance(state, seed);
        plugin = std::make_unique<PluginInstance>();
        EXPECT_EQ(plugin->setup(double(settings.sampleRate), sampleSize), vst3::kResultOk);
        EXPECT_EQ(plugin->activate(), vst3::kResultOk);
    }

    // Settings through setParamNormalized and setupProcessing (the rate goes
    // to the model as the 32-bit float a VST 2.4 host would hand over).
    void set(const model::Settings& s, double rate) {
        settings = s;
        settings.sampleRate = static_cast<float>(rate);
        const float values[3] = {s.input, s.treble, s.bass};
        for (vst3::ParamID id = 0; id < 3; ++id)
            EXPECT_EQ(plugin->controller->setParamNormalized(id, double(values[id])), vst3::kResultOk);
        reconfigure(rate, plugin->sampleSize);
    }

    // Deactivates, sets up rate and sample size, and activates again.
    void reconfigure(double rate, vst3::int32 sampleSize) {
        plugin->component->setActive(0);
        EXPECT_EQ(plugin->setup(rate, sampleSize), vst3::kResultOk);
        EXPECT_EQ(plugin->activate(), vst3::kResultOk);
    }

    // Switches the processing width for the next blocks.
    template <typename Sample>
    void useWidthOf() {
        reconfigure(double(settings.sampleRate), sizeof(Sample) == sizeof(float) ? vst3::kSample32 : vst3::kSample64);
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
    model::Settings settings;
};

}  // namespace vst3host
