// The LV2 build's audio, bit for bit: against the test model, and against the
// VST 2.4 build's 32-bit path loaded in the same process with the same noise
// seeds, over runs of odd lengths (crossing the state alternation), in place
// and not, with control changes between runs, special input samples, and
// sample rates from ordinary to 0 and NaN.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "modelled_instance.h"

namespace lv2host {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct RunStep {
    std::uint32_t frames;
    float input, treble, bass;
    bool inPlace;
};

// Lengths odd and even, settings ordinary, extreme, out of range and not
// finite, each followed by ordinary ones again.
const std::vector<RunStep> kRuns = {
    {1, 0.5f, 0.5f, 0.5f, false},     {7, 0.5f, 0.5f, 0.5f, true},    {64, 0.3f, 0.8f, 0.1f, false},
    {333, 0.6f, 0.25f, 0.7f, true},   {2, 1.0f, 1.0f, 0.0f, false},   {511, 0.0f, 0.0f, 1.0f, true},
    {3, 1.5f, -0.25f, 2.0f, false},   {128, kNaN, 0.5f, 0.5f, true},  {65, 0.5f, kNaN, kInf, false},
    {256, 0.5f, 0.8f, 0.5f, true},    {9, -kInf, 0.5f, kNaN, false},  {1024, 0.5f, 0.5f, 0.8f, false},
};

// The signal of all runs: noise with special samples spread through it.
StereoBuffer<float> signalFor(std::size_t frames) {
    StereoBuffer<float> signal = noiseSignal<float>(frames, 0.9f, 20261224);
    const float specials[] = {kNaN, kInf, -kInf, 0.0f, -0.0f, 1e-30f, -1e-24f, 1.18e-23f, 1.17e-23f,
                              std::numeric_limits<float>::denorm_min(), 1e30f, -3.0f};
    for (std::size_t i = 0; i < frames; i += 37) {
        const float value = specials[(i / 37) % std::size(specials)];
        (i % 2 == 0 ? signal.left : signal.right)[i] = value;
    }
    return signal;
}

StereoBuffer<float> slice(const StereoBuffer<float>& signal, std::size_t from, std::size_t frames) {
    StereoBuffer<float> part(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        part.left[i] = signal.left[from + i];
        part.right[i] = signal.right[from + i];
    }
    return part;
}

class Lv2Audio : public ::testing::TestWithParam<double> {};

TEST_P(Lv2Audio, EqualsTheModelAndTheVst2BuildBitForBit) {
    const double rate = GetParam();
    constexpr unsigned kSeed = 4242;
    ModelledInstance lv2(rate, kSeed);
    ASSERT_TRUE(*lv2.plugin);
    // The VST 2.4 build beside it, told the rate as the 32-bit float a VST
    // 2.4 host hands over.
    lv2.addReference();
    ASSERT_TRUE(*lv2.reference);

    std::size_t total = 0;
    for (const RunStep& run : kRuns) total += run.frames;
    const StereoBuffer<float> signal = signalFor(total);
    std::size_t position = 0;
    for (std::size_t r = 0; r < kRuns.size(); ++r) {
        const RunStep& run = kRuns[r];
        const std::string what = "run " + std::to_string(r) + " (" + std::to_string(run.frames) + " frames" +
                                 (run.inPlace ? ", in place)" : ")");
        lv2.set({run.input, run.treble, run.bass});
        lv2.processAndCompare(slice(signal, position, run.frames), what, run.inPlace);
        position += run.frames;
        if (HasFailure()) return;
    }
}

// 44100.3 is no float: the instance must keep the rate as the float a VST 2.4
// host would hand over. 8000 Hz caps the 8200 Hz corner; a negative rate
// makes the filters unstable until the runaway reset.
INSTANTIATE_TEST_SUITE_P(Rates, Lv2Audio,
                         ::testing::Values(44100.0, 48000.0, 96000.0, 192000.0, 8000.0, 44100.3, 0.0,
                                           std::numeric_limits<double>::quiet_NaN(), -48000.0, 1e-40),
                         [](const ::testing::TestParamInfo<double>& info) {
                             const double r = info.param;
                             if (std::isnan(r)) return std::string("NaN");
                             char text[32];
                             std::snprintf(text, sizeof text, "%g", r);
                             std::string name = text;
                             for (char& c : name)
                                 if (c == '.' || c == '-' || c == '+') c = '_';
                             return "rate_" + name;
                         });

}  // namespace
}  // namespace lv2host
