// Audio of both widths through process, bit for bit against the test model
// and the VST 2.4 build in the same process: value events at frame 0 and
// mid-block, in place and not, odd block lengths crossing the state
// alternation; activate and reset clearing the history; a zero-frame block.
#include <gtest/gtest.h>

#include "audio_scenarios.h"
#include "seeded_plugin.h"

namespace claphost {
namespace {

using testcommon::AudioScenario;

class ClapScenario : public ::testing::TestWithParam<AudioScenario> {};

// Blocks alternate between the widths and between separate and in-place
// buffers; the settings come as events at frame 0 of the first block.
TEST_P(ClapScenario, MatchesTheModelAndTheVst2BuildBitForBit) {
    const AudioScenario& scenario = GetParam();
    SeededPlugin rig(21, scenario.rate);
    const int blocks[] = {1, 7, 64, 3, 129, 2, 5, 512};
    std::uint32_t signalSeed = 100;
    for (int i = 0; i < 8; ++i) {
        const std::string what = std::string(scenario.name) + " block " + std::to_string(i);
        const bool inPlace = i % 4 >= 2;
        ClapEventList events;
        if (i == 0) rig.set(scenario.settings, events);
        if (i % 2 == 0)
            rig.processAndCompare(noiseSignal<float>(std::size_t(blocks[i]), scenario.amplitude, signalSeed++), what,
                                  inPlace, &events);
        else
            rig.processAndCompare(noiseSignal<double>(std::size_t(blocks[i]), scenario.amplitude, signalSeed++), what,
                                  inPlace, &events);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, ClapScenario, ::testing::ValuesIn(testcommon::audioScenarios()),
                         testcommon::audioScenarioName<AudioScenario>);

// The values are read once per block: an event anywhere in the block holds
// from its start, the last of two for one parameter wins, and gestures,
// events of other spaces and unknown ids change nothing.
TEST(ClapAudio, TheLastValueEventOfABlockHoldsFromItsStart) {
    SeededPlugin rig(31, 48000.0);
    ClapEventList events;
    events.gesture(0, 1, true)
        .value(0, 1, 0.1)
        .value(40, 1, 0.6)
        .value(40, 0, 0.7)
        .foreignValue(41, 2, 0.05)
        .value(60, 9, 0.9)
        .value(70, 0xFFFFFFFFu, 0.9)
        .value(99, 1, 0.85)
        .gesture(99, 1, false);
    rig.expect({0.7f, 0.85f, 0.5f});
    rig.processAndCompare(noiseSignal<float>(100, 0.5, 1), "block carrying the events", false, &events);
    EXPECT_EQ(rig.plugin->value(1), double(0.85f));
    EXPECT_EQ(rig.plugin->value(0), double(0.7f));
    EXPECT_EQ(rig.plugin->value(2), 0.5);
    rig.processAndCompare(noiseSignal<double>(33, 0.5, 2), "the next block keeps them", true);
}

TEST(ClapAudio, AZeroFrameBlockWritesNothingKeepsTheHistoryAndItsEventsHoldNext) {
    SeededPlugin rig(32, 44100.0);
    rig.processAndCompare(noiseSignal<float>(5, 0.5, 3), "before");
    ClapEventList events;
    events.value(0, 2, 0.9);
    float untouched = -7.0f;
    float* nowhere = &untouched;
    EXPECT_EQ(rig.plugin->process(nowhere, nowhere, nowhere, nowhere, 0, &events), CLAP_PROCESS_CONTINUE);
    EXPECT_EQ(untouched, -7.0f);
    // Without buffers at all, too.
    clap_process_t empty{};
    empty.steady_time = -1;
    EXPECT_EQ(rig.plugin->process(empty), CLAP_PROCESS_CONTINUE);
    rig.expect({0.5f, 0.5f, 0.9f});
    rig.processAndCompare(noiseSignal<float>(8, 0.5, 4), "after: the model never saw the empty block");
}

// activate and reset clear the history: filter states, the state
// alternation and the noise, which starts again from the seeds drawn at
// creation. Parameter values stay.
TEST(ClapAudio, ActivateAndResetStartAgainFromTheCreatedState) {
    constexpr unsigned kSeed = 14;
    SeededPlugin rig(kSeed, 48000.0);
    ClapEventList events;
    rig.set({0.6f, 0.9f, 0.3f}, events);
    const auto signal = noiseSignal<float>(101, 0.8, 8);
    const auto first = rig.processAndCompare(signal, "first activation", false, &events);
    rig.processAndCompare(noiseSignal<double>(50, 0.8, 9), "later block", true);

    const auto fromCreation = [&] {
        model::State fresh;
        model::seedLikeNewInstance(fresh, kSeed);
        return fresh;
    };
    for (const char* how : {"reset", "deactivate and activate", "reset while stopped"}) {
        SCOPED_TRACE(how);
        if (std::string(how) == "reset") {
            rig.plugin->plugin->reset(rig.plugin->plugin);
        } else if (std::string(how) == "reset while stopped") {
            rig.plugin->plugin->stop_processing(rig.plugin->plugin);
            rig.plugin->plugin->reset(rig.plugin->plugin);
            ASSERT_TRUE(rig.plugin->plugin->start_processing(rig.plugin->plugin));
        } else {
            rig.plugin->start(48000.0);
        }
        rig.state = fromCreation();
        testcommon::StereoBuffer<float> in = signal, out(signal.frames());
        ASSERT_EQ(rig.plugin->process(in.left.data(), in.right.data(), out.left.data(), out.right.data(), 101),
                  CLAP_PROCESS_CONTINUE);
        EXPECT_TRUE(sameAudio(out, first)) << "the same output as after the first activation";
        testcommon::StereoBuffer<float> expected(101);
        model::process<float>(rig.state, rig.settings, signal.left.data(), signal.right.data(), expected.left.data(),
                              expected.right.data(), 101);
        EXPECT_TRUE(sameAudio(out, expected)) << "the model from its seeds";
    }
}

TEST(ClapAudio, InstancesShareNothing) {
    SeededPlugin a(16, 44100.0);
    SeededPlugin b(17, 96000.0);
    ClapEventList ea, eb;
    a.set({0.2f, 0.9f, 0.4f}, ea);
    b.set({0.8f, 0.1f, 0.95f}, eb);
    a.processAndCompare(noiseSignal<float>(31, 0.6, 20), "a", false, &ea);
    b.processAndCompare(noiseSignal<float>(17, 0.6, 30), "b", true, &eb);
    for (int i = 1; i < 4; ++i) {
        a.processAndCompare(noiseSignal<double>(31 + i, 0.6, 20 + i), "a", i % 2 == 0);
        b.processAndCompare(noiseSignal<float>(17 + i, 0.6, 30 + i), "b", i % 2 == 1);
    }
}

}  // namespace
}  // namespace claphost
