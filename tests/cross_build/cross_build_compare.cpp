// Compares what cross_build_probe recorded for the Linux build, the two
// Windows builds and the two ARM builds: a chunk saved by any build restores
// bit for bit in every other and sounds exactly like the settings set
// directly, and the builds' outputs stay within small, stated distances of
// each other (printed as measured), or match bit for bit where the library
// code is the same. The records are read from the folder named by
// TONNERELL3_PROBE_RECORDS: linux, win64, win32, win32-x87-53 (32-bit run with
// 53-bit x87 rounding) and <target>-from-<source> for every pair of builds
// (the CrossBuild tests, run by scripts/test-wine.sh); the ArmBuild tests, run
// by scripts/test-arm.sh, read the records named above them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <type_traits>
#include <utility>

#include "probe_record.h"

using crossbuild::ProbeRecord;
using crossbuild::Rendering;

namespace {

const char* const kBuilds[] = {"linux", "win64", "win32"};

const ProbeRecord& record(const std::string& name) {
    static std::map<std::string, ProbeRecord> loaded;
    auto found = loaded.find(name);
    if (found == loaded.end()) {
        const char* folder = std::getenv("TONNERELL3_PROBE_RECORDS");
        const std::string path = std::string(folder != nullptr ? folder : ".") + "/" + name + ".rec";
        ProbeRecord read;
        if (!crossbuild::readRecord(path, read)) {
            std::fprintf(stderr, "cannot read probe record %s (set TONNERELL3_PROBE_RECORDS)\n", path.c_str());
            std::abort();
        }
        found = loaded.emplace(name, std::move(read)).first;
    }
    return found->second;
}

// Distance in units in the last place: how many representable values lie
// between a and b.
template <typename Sample>
std::uint64_t ulpDistance(Sample a, Sample b) {
    using Bits = std::conditional_t<sizeof(Sample) == 8, std::uint64_t, std::uint32_t>;
    constexpr Bits kSign = Bits(1) << (8 * sizeof(Bits) - 1);
    Bits x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    const std::uint64_t mx = x & ~kSign, my = y & ~kSign;
    if ((x & kSign) != (y & kSign)) return mx + my;
    return mx > my ? mx - my : my - mx;
}

struct Difference {
    std::uint64_t ulps = 0;
    double absolute = 0;
    std::size_t samples = 0;  // how many differ at all
};

template <typename Sample>
Difference difference(const std::vector<Sample>& a, const std::vector<Sample>& b) {
    Difference d;
    EXPECT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        const std::uint64_t ulps = ulpDistance(a[i], b[i]);
        if (ulps == 0) continue;
        ++d.samples;
        d.ulps = std::max(d.ulps, ulps);
        d.absolute = std::max(d.absolute, std::fabs(double(a[i]) - double(b[i])));
    }
    return d;
}

std::string describe(const Difference& d) {
    char text[128];
    std::snprintf(text, sizeof text, "%zu samples differ, at most %llu ulp, %.3g absolute", d.samples,
                  static_cast<unsigned long long>(d.ulps), d.absolute);
    return text;
}

// Largest differences between two records over every setting.
struct Distance {
    Difference signalFloat, signalDouble, quietFloat, quietDouble;
};

void widen(Difference& into, const Difference& d) {
    into.ulps = std::max(into.ulps, d.ulps);
    into.absolute = std::max(into.absolute, d.absolute);
    into.samples += d.samples;
}

Distance distance(const ProbeRecord& a, const ProbeRecord& b) {
    Distance d;
    EXPECT_EQ(a.cases.size(), b.cases.size());
    for (std::size_t i = 0; i < std::min(a.cases.size(), b.cases.size()); ++i) {
        widen(d.signalFloat, difference(a.cases[i].signal.floatPath, b.cases[i].signal.floatPath));
        widen(d.signalDouble, difference(a.cases[i].signal.doublePath, b.cases[i].signal.doublePath));
        widen(d.quietFloat, difference(a.cases[i].quiet.floatPath, b.cases[i].quiet.floatPath));
        widen(d.quietDouble, difference(a.cases[i].quiet.doublePath, b.cases[i].quiet.doublePath));
    }
    return d;
}

void print(const std::string& what, const Distance& d) {
    std::printf("%s:\n  signal, 32-bit path: %s\n  signal, 64-bit path: %s\n"
                "  quiet, 32-bit path:  %s\n  quiet, 64-bit path:  %s\n",
                what.c_str(), describe(d.signalFloat).c_str(), describe(d.signalDouble).c_str(),
                describe(d.quietFloat).c_str(), describe(d.quietDouble).c_str());
}

void expectSameOutputs(const ProbeRecord& a, const ProbeRecord& b, const std::string& what) {
    const Distance d = distance(a, b);
    EXPECT_EQ(d.signalFloat.samples + d.signalDouble.samples + d.quietFloat.samples + d.quietDouble.samples, 0u)
        << what;
    if (::testing::Test::HasFailure()) print(what, d);
}

TEST(CrossBuild, EveryBuildSavesTheSameChunkForTheSameSettings) {
    for (const char* build : kBuilds) {
        ASSERT_EQ(record(build).cases.size(), record("linux").cases.size()) << build;
        for (std::size_t i = 0; i < record(build).cases.size(); ++i) {
            const auto& c = record(build).cases[i];
            EXPECT_EQ(c.chunk, record("linux").cases[i].chunk) << build << " setting " << i;
            float values[3];
            std::memcpy(values, c.chunk.data(), sizeof values);
            for (int k = 0; k < 3; ++k) EXPECT_EQ(values[k], c.parameters[k]) << build << " setting " << i;
        }
    }
}

TEST(CrossBuild, ChunkSavedByOneBuildRestoresBitForBitInEveryOther) {
    for (const std::string target : kBuilds) {
        for (const std::string source : kBuilds) {
            if (target == source) continue;
            const std::string what = target + " restoring the chunks of " + source;
            const std::string restoredName = target + "-from-" + source;
            const ProbeRecord& restored = record(restoredName);
            ASSERT_EQ(restored.cases.size(), record(source).cases.size()) << what;
            for (std::size_t i = 0; i < restored.cases.size(); ++i) {
                EXPECT_EQ(restored.cases[i].chunk, record(source).cases[i].chunk) << what << ", setting " << i;
                EXPECT_EQ(std::memcmp(restored.cases[i].parameters.data(), record(source).cases[i].parameters.data(),
                                      sizeof restored.cases[i].parameters),
                          0)
                    << what << ", setting " << i << ": parameter values";
            }
            // Restored settings must sound exactly like the same settings set directly.
            expectSameOutputs(restored, record(target), what);
        }
    }
}

// The builds call different implementations of asin and tan (and on Linux of
// sin): the C runtime of each platform and width. Those differ in the last
// place, which the arcsine shaper magnifies up to about 224 times next to its
// limit: a few steps there make some 1e-13 on the 64-bit path. On the 32-bit
// path such a difference can move the rounding to float by one step. Between
// Linux and Windows the dither differs as well (each platform's rand gives
// other noise states; each dither is below 0.92 float steps), giving up to 2
// steps, and the noise-derived substitutes for tiny inputs differ outright,
// bounded by their largest size (5e-8) times the gains.
struct Tolerance {
    std::uint64_t floatSteps;
    double doubleAbsolute;
    double quietAbsolute;  // both paths, stimulus of silence and tiny values
};

void expectWithin(const Distance& d, const Tolerance& t, const std::string& what) {
    print(what, d);
    EXPECT_LE(d.signalFloat.ulps, t.floatSteps) << what;
    EXPECT_LE(d.signalDouble.absolute, t.doubleAbsolute) << what;
    EXPECT_LE(d.quietFloat.absolute, t.quietAbsolute) << what;
    EXPECT_LE(d.quietDouble.absolute, t.quietAbsolute) << what;
}

// Both Windows builds draw the same noise from the same rand.
constexpr Tolerance kBetweenWidths{1, 1e-13, 1e-13};
constexpr Tolerance kBetweenPlatforms{2, 1e-13, 5e-7};

TEST(CrossBuild, WindowsBuildsOfBothWidthsAgreeWithinTolerance) {
    expectWithin(distance(record("win64"), record("win32")), kBetweenWidths, "win64 against win32");
    expectWithin(distance(record("win64"), record("win32-x87-53")), kBetweenWidths,
                 "win64 against win32 with 53-bit x87 rounding");
}

TEST(CrossBuild, LinuxAndWindowsBuildsAgreeWithinTolerance) {
    for (const char* windows : {"win64", "win32", "win32-x87-53"})
        expectWithin(distance(record("linux"), record(windows)), kBetweenPlatforms,
                     std::string("linux against ") + windows);
}

// The ARM builds against the x86-64 Linux build. glibc's sin, asin, tan and
// pow give on aarch64 the bits of its x86-64 FMA variants, and on armhf
// those of its generic (non-FMA) code, which the x86-64 build takes under
// GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-FMA: record linux-nofma. Every
// build draws the same noise from glibc's rand. Records: arm64, armhf, linux,
// linux-nofma, and <arm>-from-linux and linux-from-<arm> for both.
const char* const kArmBuilds[] = {"arm64", "armhf"};

// The x86-64 record of the same library code as an ARM build's.
std::string x86Twin(const std::string& arm) { return arm == "arm64" ? "linux" : "linux-nofma"; }

// The x86-64 record was made with the FMA variants only on a processor with
// FMA and AVX2 (the compare runs where the probe ran).
bool x86HasFma() {
#if defined(__x86_64__)
    return __builtin_cpu_supports("fma") && __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

TEST(ArmBuild, SavesTheSameChunksAsTheX86Build) {
    for (const char* arm : kArmBuilds) {
        ASSERT_EQ(record(arm).cases.size(), record("linux").cases.size()) << arm;
        for (std::size_t i = 0; i < record(arm).cases.size(); ++i) {
            EXPECT_EQ(record(arm).cases[i].chunk, record("linux").cases[i].chunk) << arm << " setting " << i;
            EXPECT_EQ(record(arm).cases[i].parameters, record("linux").cases[i].parameters) << arm << " setting " << i;
        }
    }
}

TEST(ArmBuild, ChunksRestoreBitForBitBetweenArmAndX86) {
    for (const std::string arm : kArmBuilds) {
        for (const auto& [target, source] : {std::pair{arm, std::string("linux")}, std::pair{std::string("linux"), arm}}) {
            const std::string what = target + " restoring the chunks of " + source;
            const std::string restoredName = target + "-from-" + source;
            const ProbeRecord& restored = record(restoredName);
            ASSERT_EQ(restored.cases.size(), record(source).cases.size()) << what;
            for (std::size_t i = 0; i < restored.cases.size(); ++i)
                EXPECT_EQ(restored.cases[i].chunk, record(source).cases[i].chunk) << what << ", setting " << i;
            expectSameOutputs(restored, record(target), what);
        }
    }
}

TEST(ArmBuild, Arm64SoundsBitForBitLikeTheX86BuildWithFma) {
    if (!x86HasFma()) GTEST_SKIP() << "this processor has no FMA: the x86-64 record took the generic code";
    expectSameOutputs(record("arm64"), record(x86Twin("arm64")), "arm64 against linux");
}

TEST(ArmBuild, ArmhfSoundsBitForBitLikeTheX86BuildWithoutFma) {
    expectSameOutputs(record("armhf"), record(x86Twin("armhf")), "armhf against linux-nofma");
}

// The two x86-64 library paths differ in the last place of a few results:
// as far apart as the two Windows widths at most. On a processor with FMA
// they must differ somewhere, or the tunable did not take effect and the
// armhf comparison proved nothing.
TEST(ArmBuild, X86BuildWithAndWithoutFmaAgreeWithinTolerance) {
    const Distance d = distance(record("linux"), record("linux-nofma"));
    expectWithin(d, kBetweenWidths, "linux against linux-nofma");
    if (x86HasFma()) {
        EXPECT_GT(d.signalFloat.samples + d.signalDouble.samples + d.quietFloat.samples + d.quietDouble.samples, 0u)
            << "GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-FMA changed nothing";
    }
}

}  // namespace
