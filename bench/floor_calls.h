// The floor: only the library calls the chain must make, on the values it
// makes them on. No design, filters, clamps, noise or dither.
#pragma once

#include <cstddef>

#include "call_arguments.h"

namespace bench {

// The order of the calls changes their cost (branch prediction, overlap of
// independent calls), so the floor is taken as the cheaper of two orders.
enum class FloorOrder {
    Framewise,  // frame after frame: sin L, sin R, asin L, asin R (, frexp L, frexp R)
    Grouped,    // per stretch of 64 frames: every sin, then every asin (, then every frexp)
};

const char* floorOrderName(FloorOrder order);

// Frames first to first + frames - 1: 2 sin and 2 asin per frame, the asin
// results written to outL and outR; returns the sum of the sines. With
// frexp, also the 2 frexp of the 32-bit path's dither, their exponents added
// to the result.
double floorCalls(FloorOrder order, bool frexp, const CallArguments& arguments, std::size_t first, int frames,
                  double* outL, double* outR);

}  // namespace bench
