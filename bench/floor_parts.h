// What the floor is made of: the sines alone, the arcsines alone, and the
// read of the floating-point control and status register that glibc's sin
// makes on entry, alone. They show which part of the floor bounds the rest.
#pragma once

#include <cstddef>

#include "call_arguments.h"

namespace bench {

enum class FloorPart {
    Sines,            // 2 sin per frame
    Arcsines,         // 2 asin per frame
    ControlRegister,  // 2 reads of MXCSR per frame, what each sin call does first
};

const char* floorPartName(FloorPart part);

// One block of the part, frames first to first + frames - 1, results written
// to outL and outR.
void floorPart(FloorPart part, const CallArguments& arguments, std::size_t first, int frames, double* outL,
               double* outR);

}  // namespace bench
