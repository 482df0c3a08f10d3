// What resets the effect's history in VST3: setActive(true) does (filter
// states, the state alternation and the noise states back to a new
// instance's), setProcessing does not; a set-up while active is refused.
#include <gtest/gtest.h>

#include "seeded_plugin.h"

using namespace vst3;
using namespace vst3host;
using testcommon::StereoBuffer;
using testcommon::noiseSignal;

namespace {

// The common host sequence around a change of rate.
TEST(Vst3Lifecycle, ARateChangeThroughDeactivationSoundsLikeANewInstanceAtTheNewRate) {
    SeededPlugin rig(61);
    rig.set({0.6f, 0.8f, 0.3f}, 44100.0);
    rig.processAndCompare(noiseSignal<float>(301, 0.5, 1), "at 44100 Hz");
    rig.reconfigure(96000.0, kSample32);
    rig.settings.sampleRate = 96000.0f;
    const StereoBuffer<float> input = noiseSignal<float>(257, 0.5, 2);
    const StereoBuffer<float> after = rig.processAndCompare(input, "at 96000 Hz, against a new model");

    SeededPlugin fresh(61);
    fresh.set({0.6f, 0.8f, 0.3f}, 96000.0);
    EXPECT_TRUE(sameAudio(fresh.processAndCompare(input, "a new instance at 96000 Hz"), after))
        << "the reactivated instance against a new one";
}

TEST(Vst3Lifecycle, ActivatingAgainWithoutARateChangeAlsoStartsAfresh) {
    SeededPlugin rig(62, kSample64);
    rig.set({0.4f, 0.2f, 0.9f}, 48000.0);
    const StereoBuffer<double> input = noiseSignal<double>(99, 0.5, 3);
    const StereoBuffer<double> first = rig.processAndCompare(input, "first activation");
    rig.processAndCompare(noiseSignal<double>(50, 0.5, 4), "a later block");
    rig.reconfigure(48000.0, kSample64);
    EXPECT_TRUE(sameAudio(rig.processAndCompare(input, "activated again"), first))
        << "the same input after activating again";
}

// setProcessing(false) and (true), and a repeated setActive(true), keep the
// state: the model runs on without a reset.
TEST(Vst3Lifecycle, SetProcessingAndARepeatedActivationKeepTheState) {
    SeededPlugin rig(63);
    rig.set({0.5f, 0.7f, 0.2f}, 44100.0);
    rig.processAndCompare(noiseSignal<float>(31, 0.5, 5), "before");
    ASSERT_EQ(rig.plugin->processor->setProcessing(0), kResultOk);
    ASSERT_EQ(rig.plugin->processor->setProcessing(1), kResultOk);
    rig.processAndCompare(noiseSignal<float>(32, 0.5, 6), "after setProcessing off and on");
    ASSERT_EQ(rig.plugin->component->setActive(1), kResultOk);
    rig.processAndCompare(noiseSignal<float>(33, 0.5, 7), "after setActive(true) while active");
}

// The workflow sets up only an inactive processor: while active the set-up
// is refused and the last good one (rate, sample size, block size) holds.
TEST(Vst3Lifecycle, ASetUpWhileActiveIsRefusedAndTheLastOneHolds) {
    SeededPlugin rig(64);
    rig.set({0.5f, 0.9f, 0.1f}, 44100.0);
    rig.processAndCompare(noiseSignal<float>(20, 0.5, 8), "before");
    ProcessSetup other{kRealtime, kSample64, 16, 96000.0};
    EXPECT_EQ(rig.plugin->processor->setupProcessing(other), kResultFalse);
    rig.processAndCompare(noiseSignal<float>(40, 0.5, 9), "still 32-bit at 44100 Hz, blocks above 16 frames");
    StereoBuffer<double> wide(8);
    EXPECT_EQ(rig.plugin->process(wide.left.data(), wide.right.data(), wide.left.data(), wide.right.data(), 8),
              kInvalidArgument)
        << "the refused 64-bit set-up was not taken";
}

// A host that activates before any set-up gets 44100 Hz and 32-bit samples,
// as a VST 2.4 host that never sets a rate.
TEST(Vst3Lifecycle, ActivatingBeforeAnySetUpProcessesAt44100Hz) {
    model::State state;
    model::seedLikeNewInstance(state, 65);
    PluginInstance instance;
    ASSERT_EQ(instance.activate(), kResultOk);
    const StereoBuffer<float> input = noiseSignal<float>(64, 0.5, 10);
    StereoBuffer<float> in = input, out(64), expected(64);
    ASSERT_EQ(instance.process(in.left.data(), in.right.data(), out.left.data(), out.right.data(), 64), kResultOk);
    model::process<float>(state, model::Settings{}, input.left.data(), input.right.data(), expected.left.data(),
                          expected.right.data(), 64);
    EXPECT_TRUE(sameAudio(out, expected)) << "activated without a set-up";
}

}  // namespace
