// The noise source alone: step sequence, seeding, tiny-input substitute and
// dither.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "noise.h"
#include "tone_model.h"

using namespace tonnerell3::dsp;

namespace {

TEST(Noise, StepIsXorshift13_17_5) {
    std::uint32_t state = 1;
    EXPECT_EQ(stepNoise(state), 270369u);
    EXPECT_EQ(state, 0x42021u);
    EXPECT_EQ(stepNoise(state), 67634689u);
    std::uint32_t high = 0xFFFFFFFFu, reference = 0xFFFFFFFFu;
    EXPECT_EQ(stepNoise(high), model::step(reference));
    EXPECT_NE(high, 0u);
}

TEST(Noise, SeedingNegatesTheFirstNonzeroDraw) {
    for (unsigned seed : {1u, 7u, 99u, 123456u}) {
        std::srand(seed);
        const int first = std::rand();
        std::srand(seed);
        std::uint32_t left = 0, right = 0;
        seedNoise(left, right);
        // rand never returns 0 for these seeds: one draw per state.
        ASSERT_NE(first, 0);
        EXPECT_EQ(left, 0u - static_cast<std::uint32_t>(first)) << seed;
        EXPECT_GE(right, 16386u);
        EXPECT_GE(left, 4294967296.0 - RAND_MAX);
    }
}

TEST(Noise, TinyInputsAreReplacedBelowTheThresholdOnly) {
    const std::uint32_t state = 3000000000u;
    const double substitute = 3000000000.0 * 1.18e-17;
    const struct {
        double x;
        double expected;
    } cases[] = {
        {0.0, substitute},
        {-0.0, substitute},
        {1e-24, substitute},
        {-1.1799999e-23, substitute},
        {1.18e-23, 1.18e-23},
        {-1.18e-23, -1.18e-23},
        {0.5, 0.5},
        {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()},
    };
    for (const auto& c : cases) EXPECT_EQ(replaceTinyInput(c.x, state), c.expected) << c.x;
    EXPECT_TRUE(std::isnan(replaceTinyInput(std::nan(""), state)));
    EXPECT_EQ(replaceTinyInput(0.0, 1), 1.18e-17);
}

TEST(Noise, DitherStepsTheStateAndStaysBelowOneFloatStep) {
    std::uint32_t state = 1;
    for (double o : {0.0, 1e-30, 0.1, -0.3, 0.5, 0.999, 1.5, -1.566}) {
        for (int i = 0; i < 1000; ++i) {
            std::uint32_t expectedState = state;
            model::step(expectedState);
            const float out = ditherToFloat(o, state);
            ASSERT_EQ(state, expectedState);
            const float rounded = static_cast<float>(o);
            const float step = std::nextafter(std::fabs(rounded), 2.0f) - std::fabs(rounded);
            // Within one float step of the undithered rounding.
            const double bound = o == 0.0 ? std::ldexp(1.0, 93) * 5.5e-36 : double(step);
            ASSERT_LE(std::fabs(double(out) - double(rounded)), bound) << o;
        }
    }
}

// The model, and the dither for exponents outside the normal range, take the
// power of two with ldexp: the same bits as the C library's pow(2, n) over
// every exponent a double has.
TEST(Noise, LdexpMatchesPowForEveryExponent) {
    for (int n = -1074; n <= 1023; ++n) ASSERT_EQ(std::ldexp(1.0, n), std::pow(2.0, double(n))) << n;
}

}  // namespace
