// The chain calls the C library's arcsine through chainArcsine: on 64-bit
// x86 glibc its direct entry, past the errno wrapper. That is only right if
// it gives std::asin's bits on every argument the chain can pass (within
// +-0.99999): checked here at every range bound glibc's arcsine branches on
// and over random arguments of every binade (run the tests also with
// GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-FMA for glibc's other variant).
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "arcsine_entry.h"
#include "same_bits.h"

using namespace tonnerell3::dsp;
using model::sameBits;

namespace {

TEST(ArcsineEntry, IsTheDirectEntryOnGlibcX86_64) {
#if defined(__x86_64__) && defined(__linux__) && defined(__GLIBC__)
    EXPECT_TRUE(arcsineEntryIsDirect());
#else
    EXPECT_FALSE(arcsineEntryIsDirect());
#endif
}

TEST(ArcsineEntry, GivesTheBitsOfStdAsinOverTheChainsRange) {
    std::vector<double> arguments = {0.0, -0.0, 4.9e-324, -1e-310, 0x1p-26, 0.99999, -0.99999};
    for (double bound : {0x1p-26, 0.125, 0.25, 0.5, 0.75, 0.921875, 0.953125, 0.96875})
        for (double x : {std::nextafter(bound, 0.0), bound, std::nextafter(bound, 1.0)})
            arguments.insert(arguments.end(), {x, -x});
    std::mt19937_64 random(11);
    for (int i = 0; i < 200000; ++i) {
        const double x = std::ldexp(std::uniform_real_distribution<double>(-0.99999, 0.99999)(random),
                                    -static_cast<int>(random() % 40));
        arguments.push_back(x);
    }
    int mismatches = 0;
    for (double x : arguments)
        if (!sameBits(chainArcsine(x), std::asin(x)) && ++mismatches <= 5) ADD_FAILURE() << "asin(" << x << ")";
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
