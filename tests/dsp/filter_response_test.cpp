// The filters as they run in the chain, with the two alternating state sets:
// each low-pass acts as H(z^2). Its gain is 1 at DC, 0 at a quarter of the
// sample rate (H's zero at Nyquist) and 1 again at Nyquist (H's gain at DC);
// the treble band, the shaped signal minus its low-pass, is the complement.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tone_chain.h"

using namespace tonnerell3::dsp;

namespace {

constexpr double kAmplitude = 1e-3;  // small: both shapers are then linear to about 1e-7
constexpr int kFrames = 8192;
constexpr int kSettled = 6144;  // frames left out while the filters settle

// Peak output over the settled frames, relative to the input's amplitude,
// for an input pattern that repeats every period frames.
double bandGain(const ToneSettings& settings, const std::vector<double>& pattern, double rate) {
    ToneChain chain;
    chain.seedNoise();
    std::vector<double> l(kFrames), r(kFrames);
    for (int i = 0; i < kFrames; ++i) l[i] = r[i] = kAmplitude * pattern[static_cast<std::size_t>(i) % pattern.size()];
    const double* inputs[2] = {l.data(), r.data()};
    double* outputs[2] = {l.data(), r.data()};
    chain.runFrames(inputs, outputs, kFrames, chain.startBlock(settings, rate, rate));
    double peak = 0.0;
    for (int i = kSettled; i < kFrames; ++i) peak = std::fmax(peak, std::fmax(std::fabs(l[i]), std::fabs(r[i])));
    return peak / kAmplitude;
}

TEST(FilterResponse, EachLowPassActsAsHOfZSquared) {
    const ToneSettings bassOnly{0.5f, 0.0f, 0.5f};    // treble gain 0, bass gain 1
    const ToneSettings trebleOnly{0.5f, 0.5f, 0.0f};  // bass gain 0, treble gain 1
    // No sample is ever tiny, so the substitute never enters.
    const std::vector<double> dc{1.0};
    const std::vector<double> quarterRate{0.7071, -0.7071, -0.7071, 0.7071};
    const std::vector<double> nyquist{1.0, -1.0};
    const struct {
        const char* name;
        ToneSettings settings;
        const std::vector<double>& pattern;
        double gain;
    } cases[] = {
        {"bass at DC", bassOnly, dc, 1.0},
        {"bass at a quarter of the rate", bassOnly, quarterRate, 0.0},
        {"bass at Nyquist", bassOnly, nyquist, 1.0},
        {"treble at DC", trebleOnly, dc, 0.0},
        {"treble at a quarter of the rate", trebleOnly, quarterRate, 0.7071},
        {"treble at Nyquist", trebleOnly, nyquist, 0.0},
    };
    for (double rate : {44100.0, 96000.0})
        for (const auto& c : cases) EXPECT_NEAR(bandGain(c.settings, c.pattern, rate), c.gain, 1e-6) << c.name << " at " << rate;
}

}  // namespace
