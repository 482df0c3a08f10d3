// The signals the benchmarks feed: a stretch of stereo frames that the host
// loop plays block after block, wrapping at its end (kSignalFrames long, so
// that no case hears the same frames again within what a branch predictor
// keeps).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace bench {

enum class SignalKind {
    Noise,  // white noise, uniform, peaks at -12 dBFS
    Zeros,  // exact zeros: the tiny-input path on every sample
    Loud,   // white noise peaking at 0 dBFS
    Music,  // three slowly swept sines and a little noise, peaks near -12 dBFS:
            // audio whose samples follow each other smoothly
};

const char* signalName(SignalKind kind);

// The signals of the timed cases, in the order of the summary.
inline constexpr SignalKind kTimedSignals[] = {SignalKind::Noise, SignalKind::Music, SignalKind::Zeros};

template <typename Sample>
struct StereoSignal {
    std::vector<Sample> left, right;
    std::size_t frames() const { return left.size(); }
};

// frames frames of the signal; every value is a float, so both widths get
// the same numbers. The same on every run.
StereoSignal<double> makeSignal(SignalKind kind, std::size_t frames);

// The same values in another sample type.
template <typename Sample>
StereoSignal<Sample> convertSignal(const StereoSignal<double>& signal) {
    return {std::vector<Sample>(signal.left.begin(), signal.left.end()),
            std::vector<Sample>(signal.right.begin(), signal.right.end())};
}

}  // namespace bench
