// The grouping of sin and asin calls by argument range: which class each
// argument gets (four at a time and one at a time alike, the bounds where
// glibc branches), and call orders that are permutations, kept in index
// order for smooth arguments (and with other C libraries) and class by class
// otherwise, built the SSE2 way and, where the processor has AVX-512, the
// wide way (the same orders). Output bits do not depend on it
// (optimised_path_test.cpp checks those); its speed does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "class_ordered_calls.h"

using namespace tonnerell3::dsp;

namespace {

// Runs the order tests once per way of building orders this processor has.
class ClassOrderBuild : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (GetParam() && !wideClassOrdersAvailable()) GTEST_SKIP() << "no AVX-512 byte instructions here";
        allowWideClassOrders(GetParam());
    }
    void TearDown() override { allowWideClassOrders(true); }
};

std::string buildName(const ::testing::TestParamInfo<bool>& info) { return info.param ? "Wide" : "Sse2"; }

template <typename Call>
std::vector<std::uint8_t> classesOf(const std::vector<double>& in) {
    std::vector<std::uint8_t> classes(in.size());
    classify<Call>(in.data(), classes.data(), static_cast<int>(in.size()));
    return classes;
}

template <typename Call>
void expectRangesAt(const std::vector<double>& bounds, int signedFrom) {
    const int ranges = static_cast<int>(bounds.size()) + 1;
    std::vector<double> in;
    std::vector<int> expected;
    for (int b = 0; b < static_cast<int>(bounds.size()); ++b) {
        for (double sign : {1.0, -1.0}) {
            const double below = sign * std::nextafter(bounds[b], 0.0);
            const double at = sign * bounds[b];
            const int split = sign < 0.0 ? ranges - signedFrom : 0;
            in.insert(in.end(), {below, at});
            expected.push_back(b + (b >= signedFrom ? split : 0));
            expected.push_back(b + 1 + (b + 1 >= signedFrom ? split : 0));
        }
    }
    const std::vector<std::uint8_t> fourAtATime = classesOf<Call>(in);
    for (std::size_t i = 0; i < in.size(); ++i) {
        EXPECT_EQ(fourAtATime[i], expected[i]) << in[i];
        EXPECT_EQ(classOf<Call>(in[i]), expected[i]) << in[i];
    }
}

TEST(ClassOrder, SineClassesChangeAtTheLibraryBounds) {
    // 0.126 is taken at its upper word, which its lower neighbour shares.
    expectRangesAt<SineCall>({0x1p-26, 0x1.020c4p-3, 0.85546875}, 4);
}

TEST(ClassOrder, ArcsineClassesChangeAtTheLibraryBoundsAndOnTheSignFromAnEighth) {
    expectRangesAt<ArcsineCall>({0x1p-26, 0.125, 0.25, 0.5, 0.75, 0.921875, 0.953125, 0.96875}, 2);
}

TEST(ClassOrder, FourAtATimeMatchesOneAtATime) {
    std::mt19937 random(7);
    std::vector<double> in(kMostOrderedCalls - 2);  // not a multiple of four: the tail goes one at a time
    for (double& x : in) x = std::ldexp(std::uniform_real_distribution<double>(-1.0, 1.0)(random), -int(random() % 30));
    const std::vector<std::uint8_t> sine = classesOf<SineCall>(in), arcsine = classesOf<ArcsineCall>(in);
    for (std::size_t i = 0; i < in.size(); ++i) {
        EXPECT_EQ(sine[i], classOf<SineCall>(in[i])) << in[i];
        EXPECT_EQ(arcsine[i], classOf<ArcsineCall>(in[i])) << in[i];
    }
}

// The call order of in, and how many of its first calls are left out as
// identities.
TEST(ClassOrder, ClassChangesCountsEachChannelsChanges) {
    std::mt19937 random(13);
    for (int count : {2, 18, 32, 33, 128}) {
        std::vector<std::uint8_t> classes(static_cast<std::size_t>(count) + 16, 0);
        for (int i = 0; i < count; ++i) classes[i] = static_cast<std::uint8_t>(random() % 3);
        int expected = 0;
        for (int i = 2; i < count; ++i) expected += classes[i] != classes[i - 2] ? 1 : 0;
        EXPECT_EQ(classChanges(classes.data(), count), expected) << count;
    }
}

std::vector<std::uint8_t> orderOf(const std::vector<double>& in, int* identities = nullptr) {
    std::vector<std::uint8_t> order(in.size() + kOrderSlack);
    int unchecked = 0;
    const CallOrder used = callOrder<ArcsineCall>(in.data(), static_cast<int>(in.size()), order.data(), unchecked);
    if (identities != nullptr) *identities = used.identities;
    return std::vector<std::uint8_t>(used.indices, used.indices + in.size());
}

TEST_P(ClassOrderBuild, SmoothArgumentsKeepIndexOrder) {
    std::vector<double> in(kMostOrderedCalls);
    for (std::size_t i = 0; i < in.size(); ++i) in[i] = 0.3 * std::sin(0.02 * double(i / 2));  // three class changes per channel
    std::vector<std::uint8_t> identity(in.size());
    std::iota(identity.begin(), identity.end(), std::uint8_t(0));
    EXPECT_EQ(orderOf(in), identity);
}

TEST_P(ClassOrderBuild, AfterASmoothStretchTheNextCallsKeepIndexOrderUnchecked) {
    if (!kGroupByClass) GTEST_SKIP() << "index order always with this C library";
    std::vector<double> smooth(kMostOrderedCalls), rough(kMostOrderedCalls);
    std::mt19937 random(5);
    for (std::size_t i = 0; i < smooth.size(); ++i) {
        smooth[i] = 0.3 * std::sin(0.02 * double(i / 2));
        rough[i] = std::uniform_real_distribution<double>(-0.99999, 0.99999)(random);
    }
    std::vector<std::uint8_t> order(kMostOrderedCalls + kOrderSlack);
    const auto grouped = [&](const std::vector<double>& in, int& unchecked) {
        return callOrder<ArcsineCall>(in.data(), kMostOrderedCalls, order.data(), unchecked).indices !=
               kIndexOrder.indices;
    };
    int unchecked = 0;
    EXPECT_TRUE(grouped(rough, unchecked));
    EXPECT_FALSE(grouped(smooth, unchecked));
    for (int k = 0; k < kUncheckedAfterSmooth / kMostOrderedCalls; ++k)
        EXPECT_FALSE(grouped(rough, unchecked)) << "stretch " << k;
    EXPECT_TRUE(grouped(rough, unchecked));
}

TEST_P(ClassOrderBuild, ScatteredArgumentsGoClassByClassInIndexOrderWithin) {
    std::mt19937 random(3);
    // Up to 64 calls, or calls in few classes (the second range: three, the
    // third: two, the lower one tiny), the order is built through a table,
    // beyond by bit loops.
    for (const auto& [lowest, highest] :
         {std::pair{-0.99999, 0.99999}, std::pair{0.0, 0.3}, std::pair{-0x1p-24, 0x1p-24}}) {
        for (int count : {kMostOrderedCalls, 2, 40, 64, 70}) {
            std::vector<double> in(static_cast<std::size_t>(count));
            for (double& x : in) x = std::uniform_real_distribution<double>(lowest, highest)(random);
            int identities = 0;
            const std::vector<std::uint8_t> order = orderOf(in, &identities);
            // The identities lead the order and are all of class 0, and only
            // where the C library returns those arguments themselves.
            int tiny = 0;
            for (double x : in) tiny += classOf<ArcsineCall>(x) == 0 ? 1 : 0;
            EXPECT_TRUE(identities == 0 || (kTinyArgumentsReturnThemselves && identities == tiny));
            for (int j = 0; j < identities; ++j) EXPECT_EQ(classOf<ArcsineCall>(in[order[j]]), 0) << "position " << j;
            std::vector<int> sorted(order.begin(), order.end());
            std::sort(sorted.begin(), sorted.end());
            for (int i = 0; i < count; ++i) ASSERT_EQ(sorted[i], i) << "not a permutation of " << count;
            if (count < 64) continue;  // too few to change class often
            if (!kGroupByClass) {
                // Not glibc: index order always.
                EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
                continue;
            }
            EXPECT_EQ(identities, tiny);
            for (int j = 1; j < count; ++j) {
                const int before = classOf<ArcsineCall>(in[order[j - 1]]), now = classOf<ArcsineCall>(in[order[j]]);
                EXPECT_TRUE(before < now || (before == now && order[j - 1] < order[j])) << "position " << j;
            }
        }
    }
}

// Both ways give the same order for every stretch they both group.
TEST(ClassOrder, WideOrdersEqualSse2Orders) {
    if (!wideClassOrdersAvailable()) GTEST_SKIP() << "no AVX-512 byte instructions here";
    std::mt19937 random(17);
    int compared = 0;
    for (int trial = 0; trial < 1000; ++trial) {
        const int count = 2 * (1 + static_cast<int>(random() % (kMostOrderedCalls / 2)));
        const double scale = std::ldexp(1.0, -static_cast<int>(random() % 28));
        std::vector<double> in(static_cast<std::size_t>(count));
        for (double& x : in) x = scale * std::uniform_real_distribution<double>(-0.99999, 0.99999)(random);
        const auto build = [&](bool wide, int& identities) {
            allowWideClassOrders(wide);
            std::vector<std::uint8_t> order(in.size() + kOrderSlack);
            int unchecked = 0;
            const CallOrder used = trial % 2 == 0
                                       ? callOrder<SineCall>(in.data(), count, order.data(), unchecked)
                                       : callOrder<ArcsineCall>(in.data(), count, order.data(), unchecked);
            identities = used.identities;
            return used.indices == kIndexOrder.indices ? std::vector<std::uint8_t>()
                                                       : std::vector<std::uint8_t>(used.indices, used.indices + count);
        };
        int wideIdentities = 0, sse2Identities = 0;
        const std::vector<std::uint8_t> wide = build(true, wideIdentities), sse2 = build(false, sse2Identities);
        allowWideClassOrders(true);
        if (wide.empty() || sse2.empty()) continue;  // the two look at different parts before grouping
        ++compared;
        ASSERT_EQ(wide, sse2) << count << " calls, trial " << trial;
        ASSERT_EQ(wideIdentities, sse2Identities) << count << " calls, trial " << trial;
    }
    if (kGroupByClass) {
        EXPECT_GT(compared, 100);
    }
}

INSTANTIATE_TEST_SUITE_P(ClassOrder, ClassOrderBuild, ::testing::Bool(), buildName);

}  // namespace
