/*
 * Makes the same sin, asin and optional frexp calls in one of two orders. floorCalls points at the
 * first frame's arguments and picks one of four template instances, whose loops share the three
 * small helpers, so the two orders differ only in sequence. Running sums pass through the helpers
 * by value and end in the result, while arcsines go straight to the output arrays.
 */
#include "floor_calls.h"

#include <cmath>

namespace bench {

namespace {

constexpr int kGroup = 64;

struct Channels {
    const double* sine[2];
    const double* arcsine[2];
    const double* exponent[2];
};

// One frame's calls of each kind, left then right, added to the running sum
// or written out; both orders are made of these.
inline double addSinesAt(const Channels& c, int i, double sines) {
    sines += std::sin(c.sine[0][i]);
    sines += std::sin(c.sine[1][i]);
    return sines;
}

inline void arcsinesAt(const Channels& c, int i, double* outL, double* outR) {
    outL[i] = std::asin(c.arcsine[0][i]);
    outR[i] = std::asin(c.arcsine[1][i]);
}

inline int addExponentsAt(const Channels& c, int i, int exponents) {
    // Only the exponent is kept: 8.0 splits into 0.5 and exponent 4, so it adds 4.
    int e = 0;
    std::frexp(c.exponent[0][i], &e);
    exponents += e;
    std::frexp(c.exponent[1][i], &e);
    exponents += e;
    return exponents;
}

// As a template parameter the frexp choice is settled at compile time, and the timed loop carries
// no test for it.
template <bool kFrexp>
double framewise(const Channels& c, int frames, double* outL, double* outR) {
    double sines = 0.0;
    int exponents = 0;
    for (int i = 0; i < frames; ++i) {
        sines = addSinesAt(c, i, sines);
        arcsinesAt(c, i, outL, outR);
        if constexpr (kFrexp) exponents = addExponentsAt(c, i, exponents);
    }
    return sines + exponents;
}

template <bool kFrexp>
double grouped(const Channels& c, int frames, double* outL, double* outR) {
    double sines = 0.0;
    int exponents = 0;
    for (int first = 0; first < frames; first += kGroup) {
        // The last group may be short: 100 frames run as 0 to 63, then 64 to 99.
        const int end = frames - first < kGroup ? frames : first + kGroup;
        for (int i = first; i < end; ++i) sines = addSinesAt(c, i, sines);
        for (int i = first; i < end; ++i) arcsinesAt(c, i, outL, outR);
        if constexpr (kFrexp)
            for (int i = first; i < end; ++i) exponents = addExponentsAt(c, i, exponents);
    }
    // Without kFrexp the exponents stay 0 and the result is the sines' sum alone.
    return sines + exponents;
}

}  // namespace

const char* floorOrderName(FloorOrder order) { return order == FloorOrder::Framewise ? "framewise" : "grouped"; }

double floorCalls(FloorOrder order, bool frexp, const CallArguments& arguments, std::size_t first, int frames,
                  double* outL, double* outR) {
    // With first added here, the loops count from 0 and the outputs fill from index 0 wherever the
    // block lies; each argument array must reach first + frames.
    const Channels c{{arguments.sine[0].data() + first, arguments.sine[1].data() + first},
                     {arguments.arcsine[0].data() + first, arguments.arcsine[1].data() + first},
                     {arguments.exponent[0].data() + first, arguments.exponent[1].data() + first}};
    if (order == FloorOrder::Framewise)
        return frexp ? framewise<true>(c, frames, outL, outR) : framewise<false>(c, frames, outL, outR);
    return frexp ? grouped<true>(c, frames, outL, outR) : grouped<false>(c, frames, outL, outR);
}

}  // namespace bench
