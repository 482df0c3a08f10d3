// The values the chain hands its mandated library calls, frame by frame:
// what the floor benchmark calls sin, asin and frexp on.
#pragma once

#include <vector>

#include "bench_settings.h"
#include "bench_signals.h"

namespace bench {

struct CallArguments {
    std::vector<double> sine[2];     // per channel: the clamped, gained input
    std::vector<double> arcsine[2];  // the clamped band sum
    std::vector<double> exponent[2]; // the output rounded to float and widened (32-bit path)
    std::size_t frames() const { return sine[0].size(); }
};

// Evaluates the chain plainly, one frame after another, over the whole
// signal as one block from a new instance's state, and records the
// arguments. Checks the outputs against the DSP library's 64-bit path and
// returns false in error when they differ in any bit.
bool recordCallArguments(const StereoSignal<double>& input, const EffectSettings& settings, CallArguments& arguments,
                         std::string& error);

}  // namespace bench
