// The floor: only the library calls the chain must make, on the values it
// makes them on. No design, filters, clamps, noise or dither.
#pragma once

#include <cstddef>

#include "call_arguments.h"

namespace bench {

// Frames first to first + frames - 1: 2 sin and 2 asin per frame, the asin
// results written to outL and outR; returns the sum of the sines.
double floorCalls64(const CallArguments& arguments, std::size_t first, int frames, double* outL, double* outR);

// The same plus the 2 frexp of the 32-bit path's dither; returns the sum of
// the sines and of the exponents.
double floorCalls32(const CallArguments& arguments, std::size_t first, int frames, double* outL, double* outR);

}  // namespace bench
