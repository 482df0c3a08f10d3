// The chain leaves out sin and asin calls on arguments below 2^-26 and uses
// the argument as the result (tiny_argument_identity.h). That is only right
// where the C library returns those arguments untouched: checked here, bit
// for bit, on the C library the tests run on (run them also with
// GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-FMA for glibc's other variants),
// over every binade of the range and densely over the silence substitutes.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "noise.h"
#include "same_bits.h"
#include "tiny_argument_identity.h"

using namespace tonnerell3::dsp;
using model::sameBits;

namespace {

constexpr double kBound = 0x1p-26;

TEST(TinyArgumentIdentity, TheBoundIsTheClassifiersLowestBound) {
    const double below = std::nextafter(kBound, 0.0);
    EXPECT_LT(static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(below) >> 32), kTinyArgumentBound);
    EXPECT_EQ(static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(kBound) >> 32), kTinyArgumentBound);
}

#if defined(__GLIBC__)

// Counts the arguments whose sine or arcsine is not the argument itself and
// reports the first few.
int countMismatches(const std::vector<double>& arguments) {
    int mismatches = 0;
    for (double x : arguments) {
        const double s = std::sin(x), a = std::asin(x);
        if (sameBits(s, x) && sameBits(a, x)) continue;
        if (++mismatches <= 5)
            ADD_FAILURE() << std::hexfloat << "x " << x << ": sin " << s << ", asin " << a << std::defaultfloat;
    }
    return mismatches;
}

// Both signs of each value.
void addSigned(std::vector<double>& arguments, double x) {
    arguments.push_back(x);
    arguments.push_back(-x);
}

TEST(TinyArgumentIdentity, SineAndArcsineReturnEveryTinyArgumentItself) {
    ASSERT_TRUE(kTinyArgumentsReturnThemselves);
    std::vector<double> arguments;
    // The ends: zeros, the subnormals' ends, the smallest normal, the bound's
    // lower neighbour.
    for (double x : {0.0, std::numeric_limits<double>::denorm_min(), std::nextafter(0x1p-1022, 0.0), 0x1p-1022,
                     std::nextafter(kBound, 0.0)})
        addSigned(arguments, x);
    // Every binade from the subnormals up to the bound, random mantissas.
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> mantissa(1.0, 2.0);
    for (int exponent = -1074; exponent < -26; ++exponent)
        for (int k = 0; k < 200; ++k) addSigned(arguments, std::ldexp(mantissa(random), exponent));
    EXPECT_EQ(countMismatches(arguments), 0);
}

TEST(TinyArgumentIdentity, SineAndArcsineReturnTheSilenceSubstitutesThemselves) {
    // Silence becomes state x 1.18e-17 at the sine; at unit input gain the
    // substitutes below the bound come from the states up to about 1.26e9.
    // Every 613th of them, and each one's neighbours.
    std::vector<double> arguments;
    for (std::uint64_t state = 1;; state += 613) {
        const double x = replaceTinyInput(0.0, static_cast<std::uint32_t>(state));
        if (x >= kBound) break;
        arguments.insert(arguments.end(), {std::nextafter(x, 0.0), x, std::nextafter(x, 1.0)});
    }
    EXPECT_GT(arguments.size(), 6000000u);
    EXPECT_EQ(countMismatches(arguments), 0);
}

#else

TEST(TinyArgumentIdentity, OtherCLibrariesMakeEveryCall) { EXPECT_FALSE(kTinyArgumentsReturnThemselves); }

#endif

}  // namespace
