// The choice of the wide (AVX-512) call orders, given the feature sets of
// real processors: it must ask for every instruction set the wide builder
// is compiled for and for the system's saving of the AVX-512 registers, or
// a processor short of one (Skylake-SP and Cascade Lake have no VBMI2)
// would fault on its first noisy stretch. And what the tool reads on this
// machine agrees with what the kernel reports.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "wide_class_order.h"
#include "wide_order_features.h"

using namespace tonnerell3::dsp;

namespace {

constexpr WideOrderFeatures kAll{true, true, true, true, true, true, true};

// Each feature, with the word /proc/cpuinfo lists it by (the kernel lists
// AVX-512 only where the system saves its registers).
struct Feature {
    bool WideOrderFeatures::*has;
    const char* cpuinfoFlag;
};
constexpr Feature kFeatures[] = {
    {&WideOrderFeatures::avx2, "avx2"},
    {&WideOrderFeatures::avx512f, "avx512f"},
    {&WideOrderFeatures::avx512vl, "avx512vl"},
    {&WideOrderFeatures::avx512bw, "avx512bw"},
    {&WideOrderFeatures::avx512vbmi2, "avx512_vbmi2"},
    {&WideOrderFeatures::popcnt, "popcnt"},
    {&WideOrderFeatures::systemSavesAvx512State, "avx512f"},
};

TEST(WideOrderChoice, ProcessorsOfEachKind) {
    WideOrderFeatures skylakeServer = kAll;  // also Cascade Lake and Cooper Lake
    skylakeServer.avx512vbmi2 = false;
    WideOrderFeatures haswell{};
    haswell.avx2 = haswell.popcnt = true;
    WideOrderFeatures systemWithoutAvx512 = kAll;  // a kernel or hypervisor that keeps AVX-512 off
    systemWithoutAvx512.systemSavesAvx512State = false;
    const struct {
        const char* processor;
        WideOrderFeatures features;
        bool wide;
    } cases[] = {
        {"Ice Lake, Sapphire Rapids, Zen 4 (all of them)", kAll, true},
        {"Skylake-SP, Cascade Lake (no VBMI2)", skylakeServer, false},
        {"Haswell (AVX2, no AVX-512)", haswell, false},
        {"AVX-512 with a system that saves none of it", systemWithoutAvx512, false},
        {"nothing (32-bit, ARM, Windows builds)", WideOrderFeatures{}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(wideClassOrdersFit(c.features), c.wide) << c.processor;
}

TEST(WideOrderChoice, EveryFeatureIsNeeded) {
    for (const Feature& feature : kFeatures) {
        WideOrderFeatures missingOne = kAll;
        missingOne.*feature.has = false;
        EXPECT_FALSE(wideClassOrdersFit(missingOne)) << "without " << feature.cpuinfoFlag;
    }
}

// The run-time choice is the one the function makes of this machine's
// features, and each feature read agrees with the kernel's flags.
TEST(WideOrderChoice, ThisMachine) {
    const WideOrderFeatures here = processorWideOrderFeatures();
    EXPECT_EQ(wideClassOrdersAvailable(), wideClassOrdersFit(here));
    if (!TONNERELL3_WIDE_CLASS_ORDERS) {
        EXPECT_FALSE(wideClassOrdersAvailable());
        return;
    }
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line) && line.rfind("flags", 0) != 0) {
    }
    if (line.empty()) GTEST_SKIP() << "no flags in /proc/cpuinfo";
    const std::string flags = line.substr(line.find(':') + 1) + " ";
    for (const Feature& feature : kFeatures) {
        const bool listed = flags.find(std::string(" ") + feature.cpuinfoFlag + " ") != std::string::npos;
        EXPECT_EQ(here.*feature.has, listed) << feature.cpuinfoFlag;
    }
    RecordProperty("wide_class_orders", wideClassOrdersFit(here) ? "yes" : "no");
}

}  // namespace
