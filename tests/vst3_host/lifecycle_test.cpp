// What resets the effect's history in VST3: setActive(true) does (filter
// states, the state alternation and the noise states back to a new
// instance's), and so does a set-up taken while active; setProcessing does
// not. Hosts that activate before they set up still play.
#include <gtest/gtest.h>

#include "seeded_plugin.h"
#include "settings_chunk_model.h"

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

// The workflow sets up only an inactive processor, but a host may set up an
// active one: the set-up is taken, and the instance sounds as if the host had
// deactivated around it (a new instance's state at the new rate, sample size
// and largest block). A refused set-up changes nothing, active or not.
TEST(Vst3Lifecycle, ASetUpWhileActiveIsTakenAndStartsAfresh) {
    SeededPlugin rig(64);
    rig.set({0.5f, 0.9f, 0.1f}, 44100.0);
    rig.processAndCompare(noiseSignal<float>(20, 0.5, 8), "before");
    ProcessSetup odd{kRealtime, kSample64, 16, 0.0};
    EXPECT_EQ(rig.plugin->processor->setupProcessing(odd), kInvalidArgument);
    rig.processAndCompare(noiseSignal<float>(40, 0.5, 9), "after a refused set-up: 32-bit at 44100 Hz, state kept");

    ASSERT_EQ(rig.plugin->setup(96000.0, kSample64, 16), kResultOk) << "a set-up while active";
    rig.restart();
    rig.expectRate(96000.0f);
    rig.processAndCompare(noiseSignal<double>(16, 0.5, 10), "64-bit at 96000 Hz, from a new instance's state");
    StereoBuffer<float> narrow(8);
    EXPECT_EQ(rig.plugin->process(narrow.left.data(), narrow.right.data(), narrow.left.data(), narrow.right.data(), 8),
              kInvalidArgument)
        << "32-bit after the 64-bit set-up";
    StereoBuffer<double> longer(17);
    EXPECT_EQ(rig.plugin->process(longer.left.data(), longer.right.data(), longer.left.data(), longer.right.data(), 17),
              kInvalidArgument)
        << "a block above the new largest block";
}

// Qtractor 1.5.4's calls, as it makes them when it opens a session: buses
// activated, setActive(true), getState, setActive(true), the set-up (its
// rate, blocks up to 2048 frames) while active, the session's state,
// setActive(true) again, then 64-frame blocks with an empty change list and
// no setProcessing. The blocks play at its rate and the state's setting.
TEST(Vst3Lifecycle, QtractorsOrderOfCallsPlaysAtItsRateAndTheRestoredSetting) {
    model::State state;
    model::seedLikeNewInstance(state, 66);
    PluginInstance instance;
    ASSERT_EQ(instance.component->activateBus(kAudio, kOutput, 0, 1), kResultOk);
    ASSERT_EQ(instance.component->activateBus(kAudio, kInput, 0, 1), kResultOk);
    ASSERT_EQ(instance.setActive(true), kResultOk);
    instance.state();
    ASSERT_EQ(instance.setActive(true), kResultOk);
    ASSERT_EQ(instance.setup(48000.0, kSample32, 2048), kResultOk) << "the set-up while active";
    const model::Settings setting{0.62f, 0.9f, 0.2f, 48000.0f};
    ASSERT_EQ(instance.setState(model::chunkOf({setting.input, setting.treble, setting.bass})), kResultOk);
    ASSERT_EQ(instance.setActive(true), kResultOk);

    ParameterChanges none;
    const StereoBuffer<float> input = noiseSignal<float>(256, 0.5, 11);
    StereoBuffer<float> in = input, out(256), expected(256);
    for (int at = 0; at < 256; at += 64) {
        Sample32* from[2] = {in.left.data() + at, in.right.data() + at};
        Sample32* to[2] = {out.left.data() + at, out.right.data() + at};
        ASSERT_EQ(instance.Vst3Instance::process(from, 2, to, 2, 64, &none), kResultOk) << "the block at " << at;
    }
    model::process<float>(state, setting, input.left.data(), input.right.data(), expected.left.data(),
                          expected.right.data(), 256);
    EXPECT_TRUE(sameAudio(out, expected)) << "Qtractor's blocks against the model at 48000 Hz";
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
