/*
 * Builds the signal from two sines and a little noise per channel. The seed is fixed, so repeated
 * calls with the same arguments give the same samples.
 */
#include "test_signal.h"

#include <cmath>
#include <random>

namespace realhosts {
namespace {

constexpr double twoPi = 6.283185307179586;

// Keeps a sample clear of the tiny-input threshold, far above it.
float clearOfTiny(double x) {
    constexpr double floor = 1e-6;
    if (std::fabs(x) >= floor) return float(x);
    // Zero becomes +1e-6, so no frame before the tail is silent.
    return float(x < 0 ? -floor : floor);
}

}  // namespace

StereoSignal makeTestSignal(int sampleRate, std::size_t frames, std::size_t silentTail) {
    StereoSignal signal;
    signal.sampleRate = sampleRate;
    signal.left.assign(frames + silentTail, 0.0f);
    signal.right.assign(frames + silentTail, 0.0f);
    std::mt19937 generator(20240611u);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = double(i) / sampleRate;
        // Both channels draw from one generator, left first; swapping the draws would change both.
        // The peak stays within 0.30 + 0.12 + 0.04 = 0.46.
        const double left = 0.30 * std::sin(twoPi * 150.0 * t) + 0.12 * std::sin(twoPi * 3100.0 * t) + 0.04 * noise(generator);
        const double right =
            0.25 * std::sin(twoPi * 440.0 * t + 1.0) + 0.10 * std::sin(twoPi * 7000.0 * t) + 0.04 * noise(generator);
        signal.left[i] = clearOfTiny(left);
        signal.right[i] = clearOfTiny(right);
    }
    return signal;
}

}  // namespace realhosts
