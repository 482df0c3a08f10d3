// Measuring an effect's magnitude response with a low-level multi-tone, so
// that level-dependent stages stay close to linear.
#pragma once

#include <string>
#include <vector>

#include "loaded_effect.h"
#include "options.h"

namespace render {

struct ResponseCurve {
    std::string label;
    std::vector<double> frequencies;  // Hz, ascending
    std::vector<double> decibels;     // output over input, left channel
};

// Measures the response of effect, already prepared for sampleRate and
// blockSize at the precision, from 20 Hz to 20 kHz (or just below half the
// rate), 24 points per octave, at a stimulus peak of -40 dBFS. The effect
// runs through one period to settle and is measured on the next.
ResponseCurve measureResponse(LoadedEffect& effect, double sampleRate, int blockSize, Precision precision);

}  // namespace render
