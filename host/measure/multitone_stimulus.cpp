/*
 * Picks the FFT bins nearest to log-spaced frequencies, adds up one cosine per bin over a whole
 * period, then scales the sum so that its largest magnitude equals the requested peak.
 */
#include "measure/multitone_stimulus.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace render {
namespace {

// Bins at most 1 Hz apart, so that even the lowest octave holds several.
int periodFor(double sampleRate) {
    // At 48000 Hz the doubling stops at 65536 samples, which makes the bins about 0.73 Hz wide.
    int period = 1024;
    while (period < sampleRate) period *= 2;
    return period;
}

}  // namespace

MultiTone makeMultiTone(double sampleRate, double lowest, double highest, int pointsPerOctave, double peak) {
    MultiTone tone;
    tone.period = periodFor(sampleRate);
    const double binWidth = sampleRate / tone.period;
    const int lastBin = tone.period / 2 - 1;
    const int octaves = static_cast<int>(std::ceil(std::log2(highest / lowest) * pointsPerOctave));
    for (int i = 0; i <= octaves; ++i) {
        const double frequency = std::min(lowest * std::exp2(static_cast<double>(i) / pointsPerOctave), highest);
        const int bin = std::clamp(static_cast<int>(std::lround(frequency / binWidth)), 1, lastBin);
        // Close low tones can share a bin: at 48000 Hz with 24 points per octave from 20 Hz, 23.11
        // and 23.78 Hz both round to bin 32. The second is dropped, which keeps the bins strictly
        // ascending.
        if (tone.bins.empty() || bin > tone.bins.back()) tone.bins.push_back(bin);
    }

    tone.samples.assign(static_cast<std::size_t>(tone.period), 0.0);
    const double count = static_cast<double>(tone.bins.size());
    for (std::size_t k = 0; k < tone.bins.size(); ++k) {
        const double phase = -std::numbers::pi * static_cast<double>(k) * static_cast<double>(k + 1) / count;
        const double step = 2.0 * std::numbers::pi * tone.bins[k] / tone.period;
        for (int n = 0; n < tone.period; ++n) tone.samples[n] += std::cos(step * n + phase);
    }
    double largest = 0.0;
    for (double sample : tone.samples) largest = std::max(largest, std::abs(sample));
    for (double& sample : tone.samples) sample *= peak / largest;
    return tone;
}

}  // namespace render
