// The tone path through processReplacing and processDoubleReplacing,
// compared bit for bit with the test suite's own model of the chain.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "audio_scenarios.h"
#include "seeded_effect.h"

using testhost::SeededEffect;
using testcommon::StereoBuffer;
using testcommon::noiseSignal;

namespace {

// The largest magnitude on the double path, about 1.5663 and so a little under pi/2. The tests
// compare with it exactly, so it must come from std::asin of 0.99999 and not from a rounded
// literal.
const double kOutputBound = std::asin(0.99999);

TEST(Vst2Audio, DefaultSettingsPassAudioThroughOnTheDoublePath) {
    SeededEffect rig(11);
    StereoBuffer<double> in = noiseSignal<double>(4096, 1.4, 3);
    in.left[0] = 1e-22;  // just above the tiny-input threshold
    in.right[0] = -0.9;
    const StereoBuffer<double> out = rig.processAndCompare(in, "default");
    // Up to rounding: the bands' sum carries the filters' rounding, which the
    // arcsine magnifies near the ends of its range.
    for (std::size_t i = 0; i < in.frames(); ++i) {
        // The allowance follows the slope of the arcsine, which at sin(x) is 1 / cos(x): 1e-15 for
        // x near 0, but about 5.9e-15 for x = 1.4.
        EXPECT_NEAR(out.left[i], in.left[i], 1e-15 / std::cos(in.left[i])) << i;
        EXPECT_NEAR(out.right[i], in.right[i], 1e-15 / std::cos(in.right[i])) << i;
    }
}

TEST(Vst2Audio, LargeInputsComeOutAtTheBoundWithTheirSign) {
    SeededEffect rig(12);
    StereoBuffer<double> in(64);
    // The left input climbs from 1 to 64 and the right falls from -2 to -65. The sine of 4.0 is
    // already negative, so the sign survives only if the input is limited before any sine is
    // taken.
    for (std::size_t i = 0; i < in.frames(); ++i) {
        in.left[i] = 1.0 + double(i);
        in.right[i] = -2.0 - double(i);
    }
    const StereoBuffer<double> out = rig.processAndCompare(in, "large");
    // The filters settle on a constant input after a few frames.
    for (std::size_t i = 32; i < in.frames(); ++i) {
        EXPECT_EQ(out.left[i], kOutputBound) << i;
        EXPECT_EQ(out.right[i], -kOutputBound) << i;
    }
}

// A sequence of blocks, each through one width, at one setting.
struct Scenario {
    const char* name;
    model::Settings settings;
    std::vector<int> blocks;  // frame counts; negative widths run the 32-bit path
    double amplitude;
};

class Vst2Scenario : public ::testing::TestWithParam<Scenario> {};

TEST_P(Vst2Scenario, MatchesTheModelBitForBit) {
    const Scenario& scenario = GetParam();
    SeededEffect rig(21);
    rig.set(scenario.settings);
    std::uint32_t signalSeed = 100;
    bool singlePrecision = true;
    // The lengths in kOddBlocks put the block starts at frames 0, 1, 8, 72, 75, 204, 206 and 211.
    // Blocks 1, 4 and 7 therefore begin on an odd frame, where the alternation is on its other
    // side.
    for (int frames : scenario.blocks) {
        const std::string what = std::string(scenario.name) + " block " + std::to_string(signalSeed - 100);
        if (singlePrecision)
            rig.processAndCompare(noiseSignal<float>(std::size_t(frames), scenario.amplitude, signalSeed), what);
        else
            rig.processAndCompare(noiseSignal<double>(std::size_t(frames), scenario.amplitude, signalSeed), what);
        singlePrecision = !singlePrecision;
        ++signalSeed;
    }
}

// Blocks alternate between the 32-bit and the 64-bit path, and odd lengths
// make the state alternation cross calls.
const std::vector<int> kOddBlocks = {1, 7, 64, 3, 129, 2, 5, 512};

// A band at 0 leaves the other to be checked alone. At 16000 Hz half the rate is 8000 Hz, below
// the 8200 Hz corner, and rates of 0 and 3.0e38 take the ratio of corner to rate to its extremes.
INSTANTIATE_TEST_SUITE_P(
    Settings, Vst2Scenario,
    ::testing::Values(Scenario{"defaults", {}, kOddBlocks, 0.8},
                      Scenario{"bright", {0.5f, 1.0f, 0.2f, 48000.0f}, kOddBlocks, 0.3},
                      Scenario{"warm", {0.7f, 0.1f, 0.9f, 44100.0f}, kOddBlocks, 0.3},
                      Scenario{"hot input", {1.0f, 0.6f, 0.6f, 96000.0f}, kOddBlocks, 1.0},
                      Scenario{"input off", {0.0f, 0.8f, 0.3f, 44100.0f}, kOddBlocks, 0.5},
                      Scenario{"treble band only", {0.5f, 0.7f, 0.0f, 44100.0f}, kOddBlocks, 0.5},
                      Scenario{"bass band only", {0.5f, 0.0f, 0.7f, 44100.0f}, kOddBlocks, 0.5},
                      Scenario{"both bands off", {0.5f, 0.0f, 0.0f, 44100.0f}, kOddBlocks, 0.5},
                      Scenario{"outside the unit range", {1.7f, -0.4f, 2.5f, 44100.0f}, kOddBlocks, 0.5},
                      Scenario{"low rate caps the 8200 Hz corner", {0.5f, 1.0f, 0.0f, 16000.0f}, kOddBlocks, 0.5},
                      Scenario{"rate 0", {0.5f, 0.8f, 0.3f, 0.0f}, kOddBlocks, 0.5},
                      Scenario{"huge rate", {0.5f, 0.8f, 0.3f, 3.0e38f}, kOddBlocks, 0.5}),
    testcommon::audioScenarioName<Scenario>);

TEST(Vst2Audio, EdgeInputValues) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float smallest = std::numeric_limits<float>::denorm_min();
    const std::vector<float> values = {0.0f, -0.0f, 1e-24f, -1e-24f, 1.18e-23f, -1.18e-23f, 1.2e-23f, smallest,
                                       nan,  inf,   -inf,   1e30f,  -1e30f,     0.25f,      -3.0f,    1.5707964f};
    for (const model::Settings& settings : {model::Settings{}, model::Settings{0.0f, 0.8f, 0.3f, 44100.0f}}) {
        SeededEffect rig(31);
        rig.set(settings);
        StereoBuffer<float> in32(values.size());
        StereoBuffer<double> in64(values.size());
        for (std::size_t i = 0; i < values.size(); ++i) {
            in32.left[i] = values[i];
            // The right channel gets the list backwards, so each frame pairs two different values:
            // in frame 8 the left is NaN while the right is the smallest denormal.
            in32.right[i] = values[values.size() - 1 - i];
            in64.left[i] = double(values[i]);
            in64.right[i] = double(values[values.size() - 1 - i]);
        }
        // This has to be a double literal: 1.18e-23f widened to double keeps the float's rounding
        // and does not equal the double 1.18e-23.
        in64.left[4] = 1.18e-23;  // exactly the threshold: not replaced
        const auto out32 = rig.processAndCompare(in32, "edge inputs 32");
        // Runs on the states the 32-bit block left behind, so a NaN or infinity that had got into
        // the filters there would show here too.
        const auto out64 = rig.processAndCompare(in64, "edge inputs 64");
        for (std::size_t i = 0; i < values.size(); ++i) {
            EXPECT_TRUE(std::isfinite(out32.left[i]) && std::isfinite(out64.left[i])) << i;
            EXPECT_LE(std::fabs(out64.left[i]), kOutputBound);
        }
    }
}

// A zero sample is below the tiny-input threshold and is replaced by a value drawn from the noise
// state. That state moves on from frame to frame, so neighbouring outputs must differ, and with no
// dither added the sign stays positive.
TEST(Vst2Audio, SilenceBecomesAChangingPositiveSubstituteWithoutDitherOnTheDoublePath) {
    SeededEffect rig(41);
    const auto out = rig.processAndCompare(StereoBuffer<double>(256, 0.0), "silence");
    for (std::size_t i = 1; i < out.frames(); ++i) {
        EXPECT_GT(out.left[i], 0.0);
        EXPECT_GT(out.right[i], 0.0);
        EXPECT_NE(out.left[i], out.left[i - 1]);
    }
}

TEST(Vst2Audio, ZeroOutputOnTheFloatPathIsPureDitherWithinItsBound) {
    SeededEffect rig(42);
    rig.set({0.5f, 0.0f, 0.0f, 44100.0f});
    // About 5.4e-8. With both bands at 0 nothing of the input is left, so whatever comes out is
    // dither.
    const double bound = std::ldexp(1.0, 93) * 5.5e-36;
    const auto out = rig.processAndCompare(noiseSignal<float>(2048, 0.9, 5), "both gains 0");
    int nonZero = 0;
    for (std::size_t i = 0; i < out.frames(); ++i) {
        EXPECT_LE(std::fabs(double(out.left[i])), bound);
        EXPECT_LE(std::fabs(double(out.right[i])), bound);
        nonZero += out.left[i] != 0.0f;
    }
    // An output of plain zeros would pass both bound checks, so more than 1000 of the 2048 left
    // samples must show some dither.
    EXPECT_GT(nonZero, 1000);
}

TEST(Vst2Audio, FloatPathStaysWithinOneDitherStepOfTheBound) {
    SeededEffect rig(43);
    rig.set({1.0f, 1.0f, 1.0f, 44100.0f});
    const auto out = rig.processAndCompare(noiseSignal<float>(4096, 1.0, 6), "loud");
    // The bound rounded to float, plus one float step. Between 1 and 2 a step is 2^-23, about
    // 1.2e-7, which leaves room for the dither to tip a sample to the next float.
    const float limit = std::nextafter(float(kOutputBound), 2.0f);
    for (std::size_t i = 0; i < out.frames(); ++i) {
        EXPECT_LE(std::fabs(out.left[i]), limit);
        EXPECT_LE(std::fabs(out.right[i]), limit);
    }
}

// Processing in place, or with the channels crossed, gives the same output
// as separate buffers.
template <typename Sample>
void expectAliasingMakesNoDifference() {
    const StereoBuffer<Sample> in = noiseSignal<Sample>(333, 0.7, 7);
    // All three rigs take the same seed, and so the same noise states; with different ones the
    // substitutes and dither would differ and hide what aliasing does.
    SeededEffect separate(51), inPlace(51), crossed(51);
    for (SeededEffect* rig : {&separate, &inPlace, &crossed}) rig->set({0.6f, 0.8f, 0.3f, 44100.0f});
    const auto expected = separate.processAndCompare(in, "separate");

    StereoBuffer<Sample> a = in;
    // Each output sample overwrites the input of its own frame, so this fails if the effect writes
    // to a frame before it has read it.
    inPlace.plugin->process(a.left.data(), a.right.data(), a.left.data(), a.right.data(), 333);
    EXPECT_TRUE(sameAudio(a, expected)) << "in place";

    StereoBuffer<Sample> b = in;
    // The left output lands in the right input buffer and the right output in the left one. Both
    // inputs of a frame therefore have to be read before either output is written.
    crossed.plugin->process(b.left.data(), b.right.data(), b.right.data(), b.left.data(), 333);
    std::swap(b.left, b.right);
    EXPECT_TRUE(sameAudio(b, expected)) << "crossed";
}

TEST(Vst2Audio, InPlaceAndCrossedBuffersFloat) { expectAliasingMakesNoDifference<float>(); }
TEST(Vst2Audio, InPlaceAndCrossedBuffersDouble) { expectAliasingMakesNoDifference<double>(); }

TEST(Vst2Audio, FrameCountsOfZeroOrBelowTouchNothing) {
    SeededEffect rig(61);
    rig.set({0.6f, 0.8f, 0.3f, 44100.0f});
    rig.processAndCompare(noiseSignal<float>(5, 0.5, 8), "before");
    // A negative count turned into an unsigned one would run far past these four-frame buffers.
    // The 9.0 marks the outputs as unwritten, and the model is not told of these calls, so a state
    // that moved would fail the last comparison.
    for (int frames : {0, -1, -1000, std::numeric_limits<int>::min()}) {
        StereoBuffer<float> in(4, 0.25f), out(4, 9.0f);
        rig.plugin->process(in.left.data(), in.right.data(), out.left.data(), out.right.data(), frames);
        StereoBuffer<double> in64(4, 0.25), out64(4, 9.0);
        rig.plugin->process(in64.left.data(), in64.right.data(), out64.left.data(), out64.right.data(), frames);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(out.left[i], 9.0f);
            EXPECT_EQ(out64.right[i], 9.0);
        }
    }
    // Alternation and noise states carried on untouched.
    rig.processAndCompare(noiseSignal<double>(9, 0.5, 9), "after");
}

TEST(Vst2Audio, NullChannelPointersProcessNothing) {
    SeededEffect rig(62);
    rig.processAndCompare(noiseSignal<float>(3, 0.5, 10), "before");
    // Calls the entry points directly, because a null channel array cannot be expressed through
    // process, which takes the four channel pointers one by one.
    vst::AEffect* e = rig.plugin->aeffect();
    float buffer[8] = {};
    float* valid[2] = {buffer, buffer + 4};
    float* holed[2] = {buffer, nullptr};
    e->processReplacing(e, nullptr, valid, 4);
    e->processReplacing(e, valid, nullptr, 4);
    e->processReplacing(e, holed, valid, 4);
    e->processReplacing(e, valid, holed, 4);
    double* none[2] = {nullptr, nullptr};
    e->processDoubleReplacing(e, none, none, 4);
    e->processDoubleReplacing(e, nullptr, nullptr, 4);
    rig.processAndCompare(noiseSignal<float>(6, 0.5, 11), "after");
}

// A NaN sample rate turns the filter states NaN while it lasts; the effect
// recovers with the first call after it is gone. (A NaN setting never
// reaches the filters: it is stored as the default, non_finite_test.)
TEST(Vst2Audio, RecoversFromANaNRateWithTheNextCall) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const model::Settings healthy{0.5f, 0.6f, 0.4f, 44100.0f};
    for (const model::Settings& broken : {model::Settings{0.5f, 0.6f, 0.4f, nan}}) {
        SeededEffect rig(71);
        rig.set(healthy);
        rig.processAndCompare(noiseSignal<double>(32, 0.5, 12), "healthy");
        rig.set(broken);
        const auto stuck = rig.processAndCompare(noiseSignal<double>(32, 0.5, 13), "broken");
        for (std::size_t i = 1; i < stuck.frames(); ++i) EXPECT_EQ(stuck.left[i], kOutputBound);
        rig.set(healthy);
        const auto recovered = rig.processAndCompare(noiseSignal<double>(32, 0.5, 14), "recovered");
        int atBound = 0;
        for (std::size_t i = 0; i < recovered.frames(); ++i) atBound += std::fabs(recovered.left[i]) == kOutputBound;
        // Noise of amplitude 0.5 stays well below the bound, so the count tells recovery from a
        // stuck filter, which would put nearly all 32 samples there.
        EXPECT_LT(atBound, 4);
    }
}

TEST(Vst2Audio, SeedingFollowsTheCLibraryGenerator) {
    // Different seeds of rand give different noise, each exactly as drawn.
    for (unsigned seed : {0u, 1u, 2u, 12345u, 4000000000u}) {
        SeededEffect rig(seed);
        // Neither noise state may start below 16386, whichever seed is used. This reads the
        // model's state; the two silent blocks then tie the effect's own state to it, since
        // silence comes out as noise drawn from that state.
        EXPECT_GE(rig.state.noiseL, 16386u);
        EXPECT_GE(rig.state.noiseR, 16386u);
        rig.processAndCompare(StereoBuffer<double>(8, 0.0), "silence, seed " + std::to_string(seed));
        rig.processAndCompare(StereoBuffer<float>(8, 0.0f), "silence, seed " + std::to_string(seed));
    }
}

}  // namespace
