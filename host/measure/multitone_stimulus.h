// The measuring signal of the response plot: one period of a sum of sines
// at log-spaced frequencies, each on an exact bin of a period-long FFT, so
// that a steady-state period of the output holds the response at each tone
// with no leakage between them.
#pragma once

#include <vector>

namespace render {

struct MultiTone {
    int period = 0;               // samples; a power of two
    std::vector<int> bins;        // FFT bin of each tone, ascending
    std::vector<double> samples;  // one period
};

// Tones from lowest to highest Hz (below half the rate), pointsPerOctave of
// them per octave where the bins allow, with Schroeder phases so that the
// sum has a low crest factor, scaled to the given peak magnitude.
MultiTone makeMultiTone(double sampleRate, double lowest, double highest, int pointsPerOctave, double peak);

}  // namespace render
