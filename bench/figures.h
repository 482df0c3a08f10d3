// Per-frame figures collected while the benchmarks run, so that later cases
// can relate themselves to earlier ones (effect to floor, to 3 Band EQ) and
// the run can end with the targets checked on one set of numbers.
#pragma once

#include <optional>
#include <string>

namespace bench {

enum class Measured { Floor, Effect, ThreeBandEq };

// Key of one case: width ("f32", "f64"), settings name, signal name, block.
std::string caseKey(const char* width, const char* settings, const char* signal, int block);

// Stores the ns per frame of the latest run of a case (the one reported).
void recordFigure(Measured what, const std::string& key, double nsPerFrame);
std::optional<double> figure(Measured what, const std::string& key);

// Prints the targets on the figures of this run, each as met or missed.
void printTargets();

}  // namespace bench
