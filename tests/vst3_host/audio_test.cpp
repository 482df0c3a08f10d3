// Audio of both widths through IAudioProcessor::process, compared bit for
// bit with the test model: the same chain as the VST 2.4 build, with the
// sample rate handed over as a 32-bit float.
#include <gtest/gtest.h>

#include "audio_scenarios.h"
#include "host_parameter_changes.h"
#include "memory_stream.h"
#include "settings_chunk_model.h"
#include "seeded_plugin.h"

using namespace vst3;
using namespace vst3host;
using testcommon::AudioScenario;
using testcommon::noiseSignal;

namespace {

class Vst3Scenario : public ::testing::TestWithParam<AudioScenario> {};

// Four blocks of each width (a switch of width sets the processor up again,
// which resets it), alternating between separate and in-place buffers; odd
// lengths make the state alternation cross calls.
TEST_P(Vst3Scenario, MatchesTheModelBitForBit) {
    const AudioScenario& scenario = GetParam();
    SeededPlugin rig(21);
    rig.set(scenario.settings, scenario.rate);
    const int blocks[] = {1, 7, 64, 3, 129, 2, 5, 512};
    std::uint32_t signalSeed = 100;
    for (int i = 0; i < 8; ++i) {
        const std::string what = std::string(scenario.name) + " block " + std::to_string(i);
        const bool inPlace = i % 2 == 1;
        if (i < 4) {
            rig.useWidthOf<float>();
            rig.processAndCompare(noiseSignal<float>(std::size_t(blocks[i]), scenario.amplitude, signalSeed++), what,
                                  inPlace);
        } else {
            rig.useWidthOf<double>();
            rig.processAndCompare(noiseSignal<double>(std::size_t(blocks[i]), scenario.amplitude, signalSeed++), what,
                                  inPlace);
        }
    }
}

// The shared scenarios and one with settings outside the unit range.
INSTANTIATE_TEST_SUITE_P(Settings, Vst3Scenario,
                         ::testing::ValuesIn(testcommon::audioScenarios(
                             {{"outside the unit range", {1.7f, -0.4f, 2.5f}, 44100.0, 0.5}})),
                         testcommon::audioScenarioName<AudioScenario>);

TEST(Vst3Audio, TheLastPointOfEachQueueHoldsFromTheStartOfItsBlock) {
    SeededPlugin rig(31);
    ParameterChanges changes;
    changes.add(1, {{0, 0.1}, {40, 0.6}, {99, 0.85}});
    changes.add(2, {{17, 0.3}});
    changes.add(9, {{0, 0.9}});  // not a parameter: ignored
    changes.add(0, {});          // no points: ignored
    model::Settings expected = rig.settings;
    expected.treble = 0.85f;
    expected.bass = 0.3f;
    const model::Settings before = rig.settings;
    rig.settings = expected;
    rig.processAndCompare(noiseSignal<float>(100, 0.5, 1), "block carrying the changes", false, &changes);
    EXPECT_EQ(rig.plugin->controller->getParamNormalized(1), double(before.treble))
        << "the host tells the controller itself";
    EXPECT_EQ(rig.plugin->state(), model::chunkOf({expected.input, expected.treble, expected.bass}))
        << "the state holds the values last set, here by the queues";
    rig.processAndCompare(noiseSignal<float>(33, 0.5, 2), "next block keeps them");
    for (const ParamValueQueue& queue : changes.queues) EXPECT_EQ(queue.references, 1u);
    EXPECT_EQ(changes.references, 1u);
}

TEST(Vst3Audio, ABlockOfNoFramesOnlyTakesTheChanges) {
    SeededPlugin rig(32, kSample64);
    rig.processAndCompare(noiseSignal<double>(5, 0.5, 1), "first block");
    ParameterChanges changes;
    changes.add(0, {{0, 0.8}});
    changes.add(2, {{0, 0.1}, {0, 0.7}});
    ProcessData flush{};
    flush.symbolicSampleSize = kSample64;
    flush.inputParameterChanges = &changes;
    ASSERT_EQ(rig.plugin->process(flush), kResultOk) << "no buses, no frames";
    rig.settings.input = 0.8f;
    rig.settings.bass = 0.7f;
    rig.processAndCompare(noiseSignal<double>(77, 0.5, 2), "after the flush");
}

TEST(Vst3Audio, AVst2ChunkRestoredThroughTheStateSoundsTheSame) {
    SeededPlugin rig(33);
    MemoryStream stream(model::chunkOf({0.3f, 0.8f, 0.1f}));
    ASSERT_EQ(rig.plugin->component->setState(&stream), kResultOk);
    rig.settings.input = 0.3f;
    rig.settings.treble = 0.8f;
    rig.settings.bass = 0.1f;
    rig.processAndCompare(noiseSignal<float>(300, 0.5, 3), "restored");
}

// The two formats side by side: for the same settings, rate (given to VST3
// as a double with more digits than a float holds), input and noise seeds,
// each width comes out of the VST3 module exactly as out of the VST 2.4
// library, over blocks that cross calls.
TEST(Vst3Audio, EqualsTheVst2BuildBitForBit) {
    const model::Settings settings{0.6f, 0.8f, 0.3f, static_cast<float>(44100.7)};
    // Blocks of one width through a new instance of each format, on the same
    // input; the VST3 output checked against the VST 2.4 one and the model.
    auto compareBlocks = [&](auto zero) {
        using Sample = decltype(zero);
        SeededPlugin rig(51, sizeof(Sample) == sizeof(float) ? kSample32 : kSample64);
        rig.addReference();
        rig.set(settings, 44100.7);
        std::uint32_t seed = 60;
        for (const int frames : {300, 1, 64, 7, 513})
            rig.processAndCompare(noiseSignal<Sample>(std::size_t(frames), 0.6, seed++),
                                  std::to_string(sizeof(Sample) * 8) + "-bit block of " + std::to_string(frames));
    };
    compareBlocks(0.0f);
    compareBlocks(0.0);
}

}  // namespace
