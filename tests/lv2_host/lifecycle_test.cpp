// The LV2 calls around run: a run of 0 frames or with an audio port
// unconnected touches nothing, an unconnected control reads as its default,
// activate brings the instance back to the state it was instantiated in, and
// instances share nothing.
#include <gtest/gtest.h>

#include <string>

#include "modelled_instance.h"

namespace lv2host {
namespace {

constexpr double kRate = 48000.0;

TEST(Lv2Lifecycle, ZeroFramesTouchNoSampleAndNoState) {
    ModelledInstance lv2(kRate, 11);
    lv2.set(0.3f, 0.8f, 0.1f);
    lv2.runAndCompare(noise(5, 0.5f, 1), false, "before");
    Stereo in = noise(4, 0.5f, 2), out(4, -7.0f);
    const Stereo inBefore = in;
    lv2.instance.connectAll(lv2.controls, in.left.data(), in.right.data(), out.left.data(), out.right.data());
    lv2.instance.run(0);
    EXPECT_TRUE(sameAudio(out, Stereo(4, -7.0f)));
    EXPECT_TRUE(sameAudio(in, inBefore));
    // The model never saw the empty run: the states went on unchanged.
    lv2.runAndCompare(noise(7, 0.5f, 3), true, "after");
}

TEST(Lv2Lifecycle, AnUnconnectedAudioPortMakesRunTouchNothing) {
    for (std::uint32_t missing = kInL; missing <= kOutR; ++missing) {
        SCOPED_TRACE("port " + std::to_string(missing) + " unconnected");
        ModelledInstance lv2(kRate, 12);
        lv2.runAndCompare(noise(3, 0.5f, 4), false, "before");
        Stereo in = noise(16, 0.5f, 5), out(16, -7.0f);
        lv2.instance.connectAll(lv2.controls, in.left.data(), in.right.data(), out.left.data(), out.right.data());
        lv2.instance.connect(missing, nullptr);
        lv2.instance.run(16);
        EXPECT_TRUE(sameAudio(out, Stereo(16, -7.0f)));
        lv2.runAndCompare(noise(9, 0.5f, 6), false, "after");
    }
}

TEST(Lv2Lifecycle, AnUnconnectedControlReadsAsItsDefault) {
    for (std::uint32_t missing = kInput; missing <= kBass; ++missing) {
        SCOPED_TRACE("control " + std::to_string(missing) + " unconnected");
        ModelledInstance lv2(kRate, 13);
        lv2.set(0.9f, 0.2f, 0.75f);
        lv2.controls[missing] = 0.1f;  // what the port would read if it were connected
        float* modelValue[] = {&lv2.settings.input, &lv2.settings.treble, &lv2.settings.bass};
        *modelValue[missing] = 0.5f;
        Stereo in = noise(33, 0.7f, 7), out(33);
        lv2.instance.connectAll(lv2.controls, in.left.data(), in.right.data(), out.left.data(), out.right.data());
        lv2.instance.connect(missing, nullptr);
        lv2.instance.run(33);
        Stereo expected(33);
        model::process<float>(lv2.state, lv2.settings, in.left.data(), in.right.data(), expected.left.data(),
                              expected.right.data(), 33);
        EXPECT_TRUE(sameAudio(out, expected));
    }
}

// activate resets every state that depends on the instance's history: both
// filters' states, the state alternation and the noise, which starts again
// from the seeds drawn at instantiation. The instance then renders exactly
// what it rendered after its first activate.
TEST(Lv2Lifecycle, ActivateAgainStartsFromTheInstantiatedState) {
    constexpr unsigned kSeed = 14;
    ModelledInstance lv2(kRate, kSeed);
    lv2.set(0.6f, 0.9f, 0.3f);
    const Stereo first = lv2.runAndCompare(noise(101, 0.8f, 8), false, "first activation");
    lv2.runAndCompare(noise(50, 0.8f, 9), true, "later block");
    lv2.instance.deactivate();
    lv2.instance.activate();

    // A fresh model from the same seeds, as the instance was instantiated.
    ModelledInstance fresh(kRate, kSeed);
    lv2.state = fresh.state;
    EXPECT_TRUE(sameAudio(lv2.runAndCompare(noise(101, 0.8f, 8), false, "after activate again"), first));
    lv2.runAndCompare(noise(77, 0.8f, 10), true, "and on");
}

TEST(Lv2Lifecycle, DeactivateKeepsTheInstanceUsableAndConnectionsHold) {
    ModelledInstance lv2(kRate, 15);
    lv2.runAndCompare(noise(20, 0.5f, 11), false, "before");
    lv2.instance.deactivate();
    // Ports connected while inactive stay connected; activate resets state.
    Stereo in = noise(20, 0.5f, 12), out(20);
    lv2.instance.connectAll(lv2.controls, in.left.data(), in.right.data(), out.left.data(), out.right.data());
    lv2.instance.activate();
    lv2.instance.run(20);
    ModelledInstance fresh(kRate, 15);
    Stereo expected(20);
    model::process<float>(fresh.state, lv2.settings, in.left.data(), in.right.data(), expected.left.data(),
                          expected.right.data(), 20);
    EXPECT_TRUE(sameAudio(out, expected));
}

TEST(Lv2Lifecycle, InstancesShareNothing) {
    ModelledInstance a(44100.0, 16);
    ModelledInstance b(96000.0, 17);
    a.set(0.2f, 0.9f, 0.4f);
    b.set(0.8f, 0.1f, 0.95f);
    for (int i = 0; i < 4; ++i) {
        a.runAndCompare(noise(31 + i, 0.6f, 20 + i), i % 2 == 0, "a");
        b.runAndCompare(noise(17 + i, 0.6f, 30 + i), i % 2 == 1, "b");
    }
}

}  // namespace
}  // namespace lv2host
