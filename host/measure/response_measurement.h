// Measuring an effect's magnitude response with a low-level multi-tone, so
// that level-dependent stages stay close to linear.
#pragma once

#include <string>
#include <vector>

#include "cli/options.h"
#include "measure/multitone_stimulus.h"
#include "plugins/effect.h"

namespace render {

struct ResponseCurve {
    std::string label;
    std::vector<double> frequencies;  // Hz, ascending
    std::vector<double> decibels;     // output over input, left channel
};

// The measuring signal at sampleRate: tones from 20 Hz to 20 kHz (or just
// below half the rate), 24 points per octave, at a peak of -40 dBFS. It
// depends on the rate alone, so one serves every curve at that rate.
MultiTone responseStimulus(double sampleRate);

// Measures the response of effect, already prepared for sampleRate and
// blockSize at the precision, with stimulus (from responseStimulus at that
// rate). The effect runs through one period to settle and is measured on
// the next. Throws RuntimeError naming the plug-in when its output holds
// samples that are not finite, is silent at a measured frequency, or is
// below one float step at full scale (the 32-bit path's dither) at every
// measured frequency.
ResponseCurve measureResponse(Effect& effect, const MultiTone& stimulus, double sampleRate, int blockSize,
                              Precision precision);

}  // namespace render
