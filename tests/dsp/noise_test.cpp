// The noise source alone: step sequence, seeding, tiny-input substitute and
// dither.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <vector>

#include "noise.h"
#include "same_bits.h"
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

#if defined(__SSE2__)
// Both channels' dither at once gives each channel's bits, and declines the
// outputs it leaves to the one-channel way (zeros, subnormals, non-finite).
// Outputs half-way between two floats let the dither's smallest terms
// decide the rounding: states around 2^31 - 1, where it is nearly 0, and
// random ones.
TEST(Noise, DitherOfBothChannelsAtOnceMatchesOneAtATime) {
    std::mt19937 random(9);
    std::vector<double> outputs = {0.0, -0.0, 1e-300, 1e-40, std::numeric_limits<double>::infinity(),
                                   std::numeric_limits<double>::quiet_NaN(), 1e38, 3.5e38};
    for (int k = 0; k < 2000; ++k) {
        const float f = std::ldexp(std::uniform_real_distribution<float>(-1.0f, 1.0f)(random), -int(random() % 90));
        const double halfway = 0.5 * (double(f) + double(std::nextafter(f, 2.0f)));
        outputs.insert(outputs.end(), {double(f), halfway, std::nextafter(halfway, 0.0), std::nextafter(halfway, 2.0)});
    }
    std::vector<std::uint32_t> states = {1u, 0xFFFFFFFFu, 0x80000000u};
    for (std::uint32_t s = 2147483643u; s <= 2147483651u; ++s) states.push_back(s);
    for (int k = 0; k < 20; ++k) states.push_back(static_cast<std::uint32_t>(random()));
    for (std::size_t i = 0; i < outputs.size(); ++i)
        for (std::uint32_t s : states) {
            const double oL = outputs[i], oR = outputs[(i * 7 + 3) % outputs.size()];
            const std::uint32_t sR = s ^ 0x5A5A5A5Au;
            float outL = -7.0f, outR = -7.0f;
            if (!addDitherPair(_mm_setr_pd(oL, oR), s, sR, &outL, &outR)) {
                const float fL = static_cast<float>(oL), fR = static_cast<float>(oR);
                ASSERT_TRUE(!std::isnormal(fL) || !std::isnormal(fR)) << oL << " " << oR;
                ASSERT_EQ(outL, -7.0f);
                continue;
            }
            ASSERT_TRUE(model::sameBits(outL, addDither(oL, s))) << oL << " state " << s;
            ASSERT_TRUE(model::sameBits(outR, addDither(oR, sR))) << oR << " state " << sR;
        }
}
#endif

// The model, and the dither for exponents outside the normal range, take the
// power of two with ldexp: the same bits as the C library's pow(2, n) over
// every exponent a double has.
TEST(Noise, LdexpMatchesPowForEveryExponent) {
    for (int n = -1074; n <= 1023; ++n) ASSERT_EQ(std::ldexp(1.0, n), std::pow(2.0, double(n))) << n;
}

}  // namespace
