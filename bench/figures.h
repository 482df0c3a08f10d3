// Per-frame figures collected while the benchmarks run, so that later cases
// can relate themselves to earlier ones (effect to floor) and the run can end
// with the targets checked on one set of numbers.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "floor_calls.h"

namespace bench {

// Decay: silence after a loud passage, keyed by width and seconds of silence.
enum class Measured { Floor, Effect, Decay };

// Key of one case: width ("f32", "f64"), settings name, signal name, block.
std::string caseKey(const char* width, const char* settings, const char* signal, int block);
// Key of a silence-after-a-loud-passage case.
std::string decayKey(const char* width, int silenceSeconds);

// One timed run of a case.
struct Timing {
    double nsPerFrame;
    double frames;
};

// Keeps the lowest ns per frame of the case's runs that were long enough to
// count (Google Benchmark first runs a case briefly to size it; with
// repetitions each one is a run), so a burst of other load does not set it.
// For Effect and Decay; floors are recorded with recordFloor.
void recordFigure(Measured what, const std::string& key, Timing timing);
// Floor figures are kept per call order in the same way;
// figure(Measured::Floor, key) is the lower of them.
void recordFloor(FloorOrder order, const std::string& key, Timing timing);
std::optional<double> figure(Measured what, const std::string& key);

// One round of an effect case: the same frames through the effect and
// through each floor order, one right after the other, ns per frame each.
struct PairedRound {
    double effect, framewise, grouped;
};

// The figures of a case's rounds: the median effect, the floor order whose
// median is lower and that median, and the median over the rounds of the
// effect over that order's time in the same round. Pairing the two in time
// keeps a change of the machine's speed (other load, a clock that moves)
// out of the ratio.
struct PairedFigures {
    double effectNs, floorNs, ratio;
};
PairedFigures pairedFigures(const std::vector<PairedRound>& rounds);
// The median of values (the mean of the middle two for an even count).
double median(std::vector<double> values);

// Pools the rounds of every run of a case (repetitions included);
// paired(key) gives the figures of the pool.
void recordRounds(const std::string& key, const std::vector<PairedRound>& rounds);
std::optional<PairedFigures> paired(const std::string& key);

// The most the effect may cost over its floor in a case: every signal and
// setting at block 512, music at block 16; none for other cases.
std::optional<double> floorLimit(const char* width, const char* settings, const char* signal, int block);

// Prints a table of this run's figures, then the targets on them, each as
// met or missed.
void printSummary();

}  // namespace bench
