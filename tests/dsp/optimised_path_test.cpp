// The DSP path as it runs (stretches, two stages in flight, sine and arcsine
// calls grouped by argument range, paired state sets in two or four lanes,
// inline clamps, the dither's exponent and power of two from bits) against
// the test suite's literal model: every output bit, and every bit of state
// after each call, over a long random run (more than a million frames) of
// settings, sample rates, block lengths, widths, buffer layouts and inputs,
// edge values and the bounds of the call ranges included.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "filter_lanes.h"
#include "wide_class_order.h"
#include "noise.h"
#include "tone_chain.h"
#include "same_bits.h"
#include "tone_model.h"

using namespace tonnerell3::dsp;
using model::sameBits;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Values the chain treats apart: signed zeros, tiny inputs on both sides
// of the guard's threshold, subnormals, the shaper's limits, huge and
// non-finite values.
const double kEdgeInputs[] = {0.0,      -0.0,     1e-30,    -1e-300, 4.9e-324, 1.1799999e-23, 1.18e-23,
                                 -1.18e-23, 1.19e-23, 1.5707963267948966, -1.5707963267948966, 0.99999,
                                 -0.99999, 1.0,      -1.0,     3.0,      -250.0,  1e300,    kInf,
                                 -kInf,    kNaN,     -kNaN};

// The bounds at which the C library's sin (2^-26, 0.126, 0.85546875) and
// asin (2^-26, 0.125, 0.25, 0.5, 0.75, 0.921875, 0.953125, 0.96875) take
// other branches, and the inputs whose sines land on the asin bounds (at
// the default settings the arcsine's argument is the sine up to rounding),
// each with both neighbours and both signs.
std::vector<double> rangeBoundInputs() {
    const double bounds[] = {0x1p-26, 0.126, 0.85546875, 0.125, 0.25, 0.5, 0.75, 0.921875, 0.953125, 0.96875};
    std::vector<double> inputs;
    for (double bound : bounds)
        for (double x : {bound, std::asin(bound)})
            for (double near : {std::nextafter(x, 0.0), x, std::nextafter(x, 2.0)})
                for (double sign : {1.0, -1.0}) inputs.push_back(sign * near);
    return inputs;
}

const std::vector<double> kRangeBoundInputs = rangeBoundInputs();

class RandomRun {
public:
    explicit RandomRun(unsigned seed) : random_(seed) {
        model_.noiseL = chain_.noiseStateL = static_cast<std::uint32_t>(random_()) | 1u;
        model_.noiseR = chain_.noiseStateR = static_cast<std::uint32_t>(random_()) | 1u;
    }

    // One call on both sides with fresh random conditions; returns its frames.
    int step(int call) {
        if (call % 40 == 0) settings_ = randomSettings();
        const int frames = randomFrameCount();
        const bool floatPath = random_() % 2 == 0;
        const std::string what = "call " + std::to_string(call) + (floatPath ? " (32-bit)" : " (64-bit)") +
                                 ", " + std::to_string(frames) + " frames, settings " + describe(settings_);
        SCOPED_TRACE(what);
        if (floatPath)
            compareCall<float>(frames);
        else
            compareCall<double>(frames);
        compareStates();
        return frames > 0 ? frames : 0;
    }

private:
    model::Settings randomSettings() {
        model::Settings s;
        float* values[3] = {&s.input, &s.treble, &s.bass};
        for (float* value : values) {
            const unsigned kind = random_() % 20;
            if (kind == 0)
                *value = 0.0f;
            else if (kind == 1)
                *value = 1.0f;
            else if (kind < 5)
                *value = 0.5f;
            else if (kind == 2)
                *value = std::uniform_real_distribution<float>(-0.5f, 1.5f)(random_);
            else
                *value = std::uniform_real_distribution<float>(0.0f, 1.0f)(random_);
        }
        const float rates[] = {44100.0f, 48000.0f, 88200.0f, 96000.0f, 192000.0f, 22050.0f, 8000.0f, 11025.0f};
        const unsigned kind = random_() % 12;
        if (kind < 8)
            s.sampleRate = rates[kind];
        else if (kind < 11)
            s.sampleRate = std::uniform_real_distribution<float>(1000.0f, 400000.0f)(random_);
        else
            // Rates that break the design: the states must recover the same way on both sides.
            s.sampleRate = std::vector<float>{0.0f, -48000.0f, std::numeric_limits<float>::quiet_NaN()}[random_() % 3];
        return s;
    }

    int randomFrameCount() {
        const unsigned kind = random_() % 16;
        if (kind == 0) return static_cast<int>(random_() % 3) - 2;  // -2, -1 or 0
        if (kind == 1) return 1;
        if (kind == 2) return 63 + static_cast<int>(random_() % 3);  // around one stretch
        if (kind == 3) return 2048 + static_cast<int>(random_() % 5);
        return 1 + static_cast<int>(random_() % 700);
    }

    // One channel of input: noise of a random level, silence, a ramp, or
    // values at the range bounds, with edge values sprinkled in.
    std::vector<double> randomInput(std::size_t frames) {
        std::vector<double> x(frames);
        const unsigned kind = random_() % 7;
        const double level = std::pow(10.0, std::uniform_real_distribution<double>(-8.0, 1.0)(random_));
        std::uniform_real_distribution<double> unit(-1.0, 1.0);
        for (std::size_t i = 0; i < frames; ++i) {
            if (kind == 0)
                x[i] = 0.0;
            else if (kind == 1)
                x[i] = level * (2.0 * double(i) / double(frames) - 1.0);
            else if (kind == 2)
                x[i] = kRangeBoundInputs[random_() % kRangeBoundInputs.size()];
            else
                x[i] = level * unit(random_);
            if (random_() % 50 == 0) x[i] = kEdgeInputs[random_() % std::size(kEdgeInputs)];
        }
        return x;
    }

    template <typename Sample>
    void compareCall(int frames) {
        const std::size_t n = frames > 0 ? static_cast<std::size_t>(frames) : 1;
        const std::vector<double> wideL = randomInput(n), wideR = randomInput(n);
        const std::vector<Sample> inL(wideL.begin(), wideL.end()), inR(wideR.begin(), wideR.end());

        std::vector<Sample> expectedL(n, Sample(-7)), expectedR(n, Sample(-7));
        model::process<Sample>(model_, settings_, inL.data(), inR.data(), expectedL.data(), expectedR.data(), frames);

        // Separate outputs, outputs that are the inputs, or the inputs crossed.
        std::vector<Sample> bufferL = inL, bufferR = inR, outL(n, Sample(-7)), outR(n, Sample(-7));
        const Sample* inputs[2] = {bufferL.data(), bufferR.data()};
        Sample* outputs[2] = {outL.data(), outR.data()};
        Sample* resultL = outL.data();
        Sample* resultR = outR.data();
        const unsigned layout = random_() % 3;
        if (layout == 1) {
            outputs[0] = resultL = bufferL.data();
            outputs[1] = resultR = bufferR.data();
        } else if (layout == 2) {
            outputs[0] = resultL = bufferR.data();
            outputs[1] = resultR = bufferL.data();
        }
        const double rate = static_cast<double>(settings_.sampleRate);
        const BlockGains gains = chain_.startBlock({settings_.input, settings_.treble, settings_.bass}, rate, rate);
        chain_.runFrames(inputs, outputs, frames, gains);

        for (int i = 0; i < frames; ++i) {
            ASSERT_TRUE(sameBits(resultL[i], expectedL[i]))
                << "left frame " << i << " (layout " << layout << ", input " << double(inL[i]) << "): "
                << double(resultL[i]) << ", expected " << double(expectedL[i]);
            ASSERT_TRUE(sameBits(resultR[i], expectedR[i]))
                << "right frame " << i << " (layout " << layout << ", input " << double(inR[i]) << "): "
                << double(resultR[i]) << ", expected " << double(expectedR[i]);
        }
    }

    // Two NaNs in a state slot match whatever their signs: a NaN state is
    // reset to zero before any later call reads it, and 32-bit ARM's
    // multiply-subtract (VMLS, rounded like the two operations) negates a
    // NaN product where a separate subtraction passes it on unchanged.
    static bool sameState(double a, double b) { return sameBits(a, b) || (std::isnan(a) && std::isnan(b)); }

    void compareStates() {
        for (int slot = 0; slot < kFilterRecordSlots; ++slot) {
            ASSERT_TRUE(sameState(chain_.trebleFilter[slot], model_.trebleFilter[slot])) << "treble slot " << slot;
            ASSERT_TRUE(sameState(chain_.bassFilter[slot], model_.bassFilter[slot])) << "bass slot " << slot;
        }
        ASSERT_EQ(chain_.stateSelect, model_.stateSelect);
        ASSERT_EQ(chain_.noiseStateL, model_.noiseL);
        ASSERT_EQ(chain_.noiseStateR, model_.noiseR);
    }

    static std::string describe(const model::Settings& s) {
        return std::to_string(s.input) + " " + std::to_string(s.treble) + " " + std::to_string(s.bass) + " at " +
               std::to_string(s.sampleRate) + " Hz";
    }

    std::mt19937 random_;
    ToneChain chain_;  // the DSP's side: the state an effect instance holds
    model::State model_;
    model::Settings settings_;
};

// Keeps the filters on the two-lane loop and the call orders on SSE2 while
// it lives, as on a processor without AVX.
struct TwoLaneFilters {
    TwoLaneFilters() {
        allowFourLaneFilters(false);
        allowWideClassOrders(false);
    }
    ~TwoLaneFilters() {
        allowFourLaneFilters(true);
        allowWideClassOrders(true);
    }
};

long randomRunFrames() {
    long frames = 0;
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RandomRun run(seed);
        for (int call = 0; call < 1000; ++call) {
            frames += run.step(call);
            if (::testing::Test::HasFatalFailure()) return frames;
        }
    }
    return frames;
}

// The chain as this processor runs it: four-lane filters where it has AVX,
// call orders built the wide way where it has AVX-512.
TEST(OptimisedPath, MatchesTheModelBitForBitOverALongRandomRun) {
    RecordProperty("four_lane_filters", fourLaneFiltersAvailable() ? "yes" : "no");
    RecordProperty("wide_class_orders", wideClassOrdersAvailable() ? "yes" : "no");
    EXPECT_GT(randomRunFrames(), 1000000);
}

// The two-lane loop, which processors without AVX and the other builds run.
TEST(OptimisedPath, TwoLaneFiltersMatchTheModelBitForBit) {
    const TwoLaneFilters twoLanes;
    ASSERT_FALSE(fourLaneFilters());
    ASSERT_FALSE(wideClassOrders());
    EXPECT_GT(randomRunFrames(), 1000000);
}

// The dither's bit-level shortcuts against the library calls they replace.
TEST(OptimisedPath, PowerOfTwoMatchesPowForEveryExponent) {
    for (int n = -1100; n <= 1100; ++n) ASSERT_TRUE(sameBits(powerOfTwo(n), std::pow(2.0, double(n)))) << n;
}

TEST(OptimisedPath, FrexpExponentMatchesFrexp) {
    std::vector<double> values = {0.0, -0.0, 4.9e-324, -2.2e-308, 1e-310, kInf, -kInf, kNaN, 1.0, 0.5, 0.75,
                                  -1.5663, std::numeric_limits<double>::max()};
    // Every float exponent, subnormal floats included, with neighbours.
    for (int e = -149; e <= 127; ++e)
        for (double m : {1.0, 1.5, -1.25, 1.9999999}) values.push_back(static_cast<float>(std::ldexp(m, e)));
    for (double x : values) {
        int expected = 0;
        std::frexp(x, &expected);
        EXPECT_EQ(frexpExponent(x), expected) << x;
    }
}

}  // namespace
