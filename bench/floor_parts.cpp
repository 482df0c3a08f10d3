/*
 * Runs one kind of the floor's work by itself over a block. The register reads have their own
 * early branch; the other two parts select their argument arrays once, before a loop that makes
 * nothing but the calls in question.
 */
#include "floor_parts.h"

#include <cmath>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace bench {

const char* floorPartName(FloorPart part) {
    switch (part) {
        case FloorPart::Sines:
            return "sines";
        case FloorPart::Arcsines:
            return "arcsines";
        case FloorPart::ControlRegister:
            return "mxcsr_reads";
    }
    // Reached only by a value that is none of the enumerators.
    return "?";
}

void floorPart(FloorPart part, const CallArguments& arguments, std::size_t first, int frames, double* outL,
               double* outR) {
    if (part == FloorPart::ControlRegister) {
        // Read into an integer, as sin does, so no other floating-point work is in flight.
        unsigned reads = 0;
#if defined(__SSE2__)
        // Two reads per frame match the two sin calls; without SSE2 there is no loop and reads
        // stays 0.
        for (int i = 0; i < 2 * frames; ++i) reads += _mm_getcsr();
#endif
        // Storing the sum gives the reads a use. Element 0 is written even for zero frames.
        outL[0] = reads;
        outR[0] = reads;
        return;
    }
    const bool arcsines = part == FloorPart::Arcsines;
    const double* left = (arcsines ? arguments.arcsine[0] : arguments.sine[0]).data() + first;
    const double* right = (arcsines ? arguments.arcsine[1] : arguments.sine[1]).data() + first;
    if (arcsines) {
        for (int i = 0; i < frames; ++i) {
            outL[i] = std::asin(left[i]);
            outR[i] = std::asin(right[i]);
        }
    } else {
        for (int i = 0; i < frames; ++i) {
            outL[i] = std::sin(left[i]);
            outR[i] = std::sin(right[i]);
        }
    }
}

}  // namespace bench
