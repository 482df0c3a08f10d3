// Compares a host's render of the test signal with the test suite's model of
// the effect. The host's noise states are unknown, so the model's pre-dither
// output (the 64-bit chain) is the reference and each host sample may differ
// from it by at most the 32-bit path's dither plus the final rounding.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "stereo_wav.h"
#include "tone_model.h"

namespace realhosts {

struct MatchOptions {
    long maxShift = 0;         // largest host delay or advance searched, in frames
    std::size_t settle = 0;    // first signal frames held to `settleBound` only
    double settleBound = 0.0;  // absolute bound while the host's silent pre-roll fades out of the filters
    double leadInBound = 0.0;  // absolute bound on host output before the signal starts
    // Search `maxShift` frames around the frame where the render first rises
    // above `leadInBound` (a live host starts the signal after a silence of
    // any length) instead of around frame 0.
    bool alignOnSignal = false;
    // Settings the host switched to while playing, at a frame it chose after
    // the alignment's probe (the first `settle` + 4096 signal frames): the
    // render holds `settings` up to that frame and these from it on.
    std::optional<model::Settings> changedTo;
};

struct MatchResult {
    long offset = 0;                 // host frame that holds signal frame 0
    long changeFrame = -1;           // signal frame from which `changedTo` held; -1 without a change
    std::size_t signalFrames = 0;    // nonzero frames at the start of the signal file
    std::size_t checked = 0;         // frames held to the dither bound
    std::size_t failures = 0;        // samples outside their bound (any region)
    double largestSteps = 0.0;       // largest difference, in float steps at the model's magnitude
    double largestShare = 0.0;       // largest difference as a share of its dither bound
    double largestSettle = 0.0;      // largest absolute difference in the settling frames
    double largestLeadIn = 0.0;      // largest host magnitude before the signal
    std::string firstFailure;        // where the first failing sample is, empty if none
};

// Finds the alignment (and the frame of a change of settings) and checks
// every signal frame of `render` against the model run on `signal` at
// `settings` and at the signal's sample rate (the rate in `settings` is not
// used).
MatchResult matchModel(const StereoSignal& signal, const StereoSignal& render, model::Settings settings,
                       const MatchOptions& options);

// How many of the first `frames` frames' samples of `other` have the same
// bits as `render` shifted by `offset` (a render's offset from matchModel).
std::size_t countSameBits(const StereoSignal& render, long offset, const StereoSignal& other, std::size_t frames);

}  // namespace realhosts
