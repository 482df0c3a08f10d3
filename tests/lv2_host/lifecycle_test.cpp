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
    lv2.set({0.3f, 0.8f, 0.1f});
    lv2.processAndCompare(noiseSignal<float>(5, 0.5f, 1), "before");
    StereoBuffer<float> in = noiseSignal<float>(4, 0.5f, 2), out(4, -7.0f);
    const StereoBuffer<float> inBefore = in;
    lv2.plugin->connectAll(lv2.controls, in.left.data(), in.right.data(), out.left.data(), out.right.data());
    lv2.plugin->run(0);
    EXPECT_TRUE(sameAudio(out, StereoBuffer<float>(4, -7.0f)));
    EXPECT_TRUE(sameAudio(in, inBefore));
    // The model never saw the empty run: the states went on unchanged.
    lv2.processAndCompare(noiseSignal<float>(7, 0.5f, 3), "after", true);
}

TEST(Lv2Lifecycle, AnUnconnectedAudioPortMakesRunTouchNothing) {
    for (std::uint32_t missing = kInL; missing <= kOutR; ++missing) {
        SCOPED_TRACE("port " + std::to_string(missing) + " unconnected");
        ModelledInstance lv2(kRate, 12);
        lv2.processAndCompare(noiseSignal<float>(3, 0.5f, 4), "before");
        StereoBuffer<float> in = noiseSignal<float>(16, 0.5f, 5), out(16, -7.0f);
        lv2.plugin->connectAll(lv2.controls, in.left.data(), in.right.data(), out.left.data(), out.right.data());
        lv2.plugin->connect(missing, nullptr);
        lv2.plugin->run(16);
        EXPECT_TRUE(sameAudio(out, StereoBuffer<float>(16, -7.0f)));
        lv2.processAndCompare(noiseSignal<float>(9, 0.5f, 6), "after");
    }
}

TEST(Lv2Lifecycle, AnUnconnectedControlReadsAsItsDefault) {
    for (std::uint32_t missing = kInput; missing <= kBass; ++missing) {
        SCOPED_TRACE("control " + std::to_string(missing) + " unconnected");
        ModelledInstance lv2(kRate, 13);
        lv2.set({0.9f, 0.2f, 0.75f});
        lv2.controls[missing] = 0.1f;  // what the port would read if it were connected
        float* modelValue[] = {&lv2.settings.input, &lv2.settings.treble, &lv2.settings.bass};
        *modelValue[missing] = 0.5f;
        StereoBuffer<float> in = noiseSignal<float>(33, 0.7f, 7), out(33);
        lv2.plugin->connectAll(lv2.controls, in.left.data(), in.right.data(), out.left.data(), out.right.data());
        lv2.plugin->connect(missing, nullptr);
        lv2.plugin->run(33);
        StereoBuffer<float> expected(33);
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
    lv2.set({0.6f, 0.9f, 0.3f});
    const StereoBuffer<float> first = lv2.processAndCompare(noiseSignal<float>(101, 0.8f, 8), "first activation");
    lv2.processAndCompare(noiseSignal<float>(50, 0.8f, 9), "later block", true);
    lv2.plugin->deactivate();
    lv2.plugin->activate();

    // The model from the same seeds, as the instance was instantiated.
    lv2.restart();
    EXPECT_TRUE(sameAudio(lv2.processAndCompare(noiseSignal<float>(101, 0.8f, 8), "after activate again"), first));
    lv2.processAndCompare(noiseSignal<float>(77, 0.8f, 10), "and on", true);
}

TEST(Lv2Lifecycle, DeactivateKeepsTheInstanceUsableAndConnectionsHold) {
    ModelledInstance lv2(kRate, 15);
    lv2.processAndCompare(noiseSignal<float>(20, 0.5f, 11), "before");
    lv2.plugin->deactivate();
    // Ports connected while inactive stay connected; activate resets state.
    StereoBuffer<float> in = noiseSignal<float>(20, 0.5f, 12), out(20);
    lv2.plugin->connectAll(lv2.controls, in.left.data(), in.right.data(), out.left.data(), out.right.data());
    lv2.plugin->activate();
    lv2.plugin->run(20);
    lv2.restart();
    StereoBuffer<float> expected(20);
    model::process<float>(lv2.state, lv2.settings, in.left.data(), in.right.data(), expected.left.data(),
                          expected.right.data(), 20);
    EXPECT_TRUE(sameAudio(out, expected));
}

TEST(Lv2Lifecycle, InstancesShareNothing) {
    ModelledInstance a(44100.0, 16);
    ModelledInstance b(96000.0, 17);
    a.set({0.2f, 0.9f, 0.4f});
    b.set({0.8f, 0.1f, 0.95f});
    for (int i = 0; i < 4; ++i) {
        a.processAndCompare(noiseSignal<float>(31 + i, 0.6f, 20 + i), "a", i % 2 == 0);
        b.processAndCompare(noiseSignal<float>(17 + i, 0.6f, 30 + i), "b", i % 2 == 1);
    }
}

}  // namespace
}  // namespace lv2host
