#include "floor_calls.h"

#include <cmath>

namespace bench {

double floorCalls64(const CallArguments& arguments, std::size_t first, int frames, double* outL, double* outR) {
    const double* sineL = arguments.sine[0].data() + first;
    const double* sineR = arguments.sine[1].data() + first;
    const double* arcsineL = arguments.arcsine[0].data() + first;
    const double* arcsineR = arguments.arcsine[1].data() + first;
    double sines = 0.0;
    for (int i = 0; i < frames; ++i) {
        sines += std::sin(sineL[i]);
        sines += std::sin(sineR[i]);
        outL[i] = std::asin(arcsineL[i]);
        outR[i] = std::asin(arcsineR[i]);
    }
    return sines;
}

double floorCalls32(const CallArguments& arguments, std::size_t first, int frames, double* outL, double* outR) {
    const double* sineL = arguments.sine[0].data() + first;
    const double* sineR = arguments.sine[1].data() + first;
    const double* arcsineL = arguments.arcsine[0].data() + first;
    const double* arcsineR = arguments.arcsine[1].data() + first;
    const double* exponentL = arguments.exponent[0].data() + first;
    const double* exponentR = arguments.exponent[1].data() + first;
    double sines = 0.0;
    int exponents = 0;
    for (int i = 0; i < frames; ++i) {
        sines += std::sin(sineL[i]);
        sines += std::sin(sineR[i]);
        outL[i] = std::asin(arcsineL[i]);
        outR[i] = std::asin(arcsineR[i]);
        int e = 0;
        std::frexp(exponentL[i], &e);
        exponents += e;
        std::frexp(exponentR[i], &e);
        exponents += e;
    }
    return sines + exponents;
}

}  // namespace bench
