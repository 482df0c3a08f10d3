// A CLAP instance next to the test model and the VST 2.4 build, all three
// starting from the same noise states (rand is seeded again before each is
// created), processing the same blocks: every output sample of the CLAP
// build is checked bit for bit against both.
#pragma once

#include <cstdlib>
#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "plugin_instance.h"
#include "seeded_effect.h"
#include "tone_model.h"

namespace claphost {

using testhost::noiseSignal;
using testhost::StereoBuffer;

// What a faulty host or a corrupt state may hand over.
inline constexpr float kInf = std::numeric_limits<float>::infinity();
inline constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class SeededPlugin {
public:
    explicit SeededPlugin(unsigned seed = 1, double rate = 44100.0) {
        model::seedLikeNewInstance(state, seed);
        vst2 = std::make_unique<testhost::Effect>();
        std::srand(seed);
        plugin = std::make_unique<PluginInstance>();
        settings.sampleRate = static_cast<float>(rate);
        vst2->setSampleRate(settings.sampleRate);
        plugin->start(rate);
    }

    // The values the next block uses, as a VST 2.4 host sets them before it:
    // the model and the VST 2.4 build take them here, the CLAP build from
    // the block's events (or earlier calls) the test gives it.
    void expect(const model::Settings& s) {
        const float rate = settings.sampleRate;
        settings = s;
        settings.sampleRate = rate;
        vst2->setParameter(0, s.input);
        vst2->setParameter(1, s.treble);
        vst2->setParameter(2, s.bass);
    }

    // The settings as value events at frame 0 of the next block, and expected.
    void set(const model::Settings& s, ClapEventList& events) {
        events.value(0, 0, s.input).value(0, 1, s.treble).value(0, 2, s.bass);
        expect(s);
    }

    // One block through all three (the CLAP build in place or not, with
    // events); the CLAP output is checked and returned.
    template <typename Sample>
    StereoBuffer<Sample> processAndCompare(const StereoBuffer<Sample>& input, const std::string& what,
                                           bool inPlace = false, const ClapEventList* events = nullptr) {
        StereoBuffer<Sample> in = input, vst2In = input;
        StereoBuffer<Sample> out(in.frames(), Sample(-7)), expected(in.frames(), Sample(-7)),
            fromVst2(in.frames(), Sample(-7));
        const auto frames = static_cast<std::uint32_t>(in.frames());
        clap_process_status status;
        if (inPlace) {
            status = plugin->process(in.left.data(), in.right.data(), in.left.data(), in.right.data(), frames, events);
            out = in;
        } else {
            status =
                plugin->process(in.left.data(), in.right.data(), out.left.data(), out.right.data(), frames, events);
        }
        EXPECT_EQ(status, CLAP_PROCESS_CONTINUE) << what;
        model::process<Sample>(state, settings, input.left.data(), input.right.data(), expected.left.data(),
                               expected.right.data(), int(frames));
        vst2->process(vst2In.left.data(), vst2In.right.data(), fromVst2.left.data(), fromVst2.right.data(),
                      vst::int32(frames));
        testhost::SeededEffect::expectSame(out, expected, what + " (against the model)");
        testhost::SeededEffect::expectSame(out, fromVst2, what + " (against the VST 2.4 build)");
        return out;
    }

    std::unique_ptr<testhost::Effect> vst2;
    std::unique_ptr<PluginInstance> plugin;
    model::State state;
    model::Settings settings;
};

}  // namespace claphost
