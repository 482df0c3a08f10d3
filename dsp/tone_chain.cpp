#include "tone_chain.h"

#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "filter_lanes.h"
#if TONNERELL3_FOUR_LANE_FILTERS
#include <immintrin.h>
#endif

#include "class_ordered_calls.h"
#include "low_pass_design.h"
#include "noise.h"

namespace tonnerell3::dsp {

namespace {

constexpr double kHalfPi = 1.5707963267948966;
constexpr double kOutputLimit = 0.99999;

// Squares are written as y * y: the C library's pow(y, 2) is off by one unit
// in the last place for a few inputs, and compilers replace it by y * y in
// optimised builds only, so a literal call would split debug and release.
inline double square(double y) { return y * y; }

// Fed by the shaper (within [-1, 1]), a stable design keeps every state
// within about 1.1. A state that is not finite or beyond this limit is left
// over from a NaN or unstable design (a NaN or negative sample rate, say) and
// would hold the output at its limit long after the cause is gone.
constexpr double kRunawayState = 1e6;

void resetRunawayStates(FilterRecord& record) {
    for (int slot = kFirstStateSlot; slot < kFilterRecordSlots; ++slot)
        if (!(std::fabs(record[slot]) <= kRunawayState)) record[slot] = 0.0;
}

// The left and the right channel side by side in one SSE2 register. Each
// operation acts on both halves with the same IEEE double arithmetic as on
// one double (and no contraction into fused operations).
using Pair = double __attribute__((vector_size(2 * sizeof(double))));

inline Pair both(double value) { return Pair{value, value}; }

// std::fmin(x, limit) and std::fmax(x, limit) for a limit that is never a
// NaN: x when it lies on the inner side, otherwise the limit, a NaN x
// included. That is what the SSE2 min and max instructions do, with no call.
// Through the intrinsics the compiler cannot see the clamp either: given a
// plain comparison it splits the following sin or asin into a branch with
// that call evaluated at compile time for the limit, and its own value of
// asin(0.99999) need not be the C runtime's.
#if defined(__SSE2__)
inline Pair atMost(Pair x, Pair limit) { return _mm_min_pd(x, limit); }
inline Pair atLeast(Pair x, Pair limit) { return _mm_max_pd(x, limit); }
#else
inline Pair atMost(Pair x, Pair limit) { return Pair{std::fmin(x[0], limit[0]), std::fmin(x[1], limit[1])}; }
inline Pair atLeast(Pair x, Pair limit) { return Pair{std::fmax(x[0], limit[0]), std::fmax(x[1], limit[1])}; }
#endif

// One filter's coefficients, each in both halves.
struct Coefficients {
    Pair a0, a1, a2, b1, b2;
};

// One filter's two states in one state set, left and right.
struct States {
    Pair z1, z2;
};

// Both filters' states in one state set.
struct StateSet {
    States treble, bass;
};

Coefficients loadCoefficients(const FilterRecord& record) {
    return {both(record[kA0]), both(record[kA1]), both(record[kA2]), both(record[kB1]), both(record[kB2])};
}

// Record slots of the left channel's z1 within a set; z2 follows each z1.
constexpr int kLeft = 0, kRight = 2;

// firstSlot is kSetALeftZ1 or kSetBLeftZ1.
States loadStates(const FilterRecord& record, int firstSlot) {
    return {Pair{record[firstSlot + kLeft], record[firstSlot + kRight]},
            Pair{record[firstSlot + kLeft + 1], record[firstSlot + kRight + 1]}};
}

void storeStates(const States& states, FilterRecord& record, int firstSlot) {
    record[firstSlot + kLeft] = states.z1[0];
    record[firstSlot + kRight] = states.z1[1];
    record[firstSlot + kLeft + 1] = states.z2[0];
    record[firstSlot + kRight + 1] = states.z2[1];
}

// First slot of the set a frame uses when it starts with this selection.
int setSlot(bool stateSelect) { return stateSelect ? kSetALeftZ1 : kSetBLeftZ1; }

StateSet loadSet(const ToneChain& state, int firstSlot) {
    return {loadStates(state.trebleFilter, firstSlot), loadStates(state.bassFilter, firstSlot)};
}

void storeSet(const StateSet& set, ToneChain& state, int firstSlot) {
    storeStates(set.treble, state.trebleFilter, firstSlot);
    storeStates(set.bass, state.bassFilter, firstSlot);
}

// Transposed direct form II, one step on both channels; returns the outputs.
inline Pair lowPass(const Coefficients& c, Pair s, States& z) {
    const Pair y = c.a0 * s + z.z1;
    const Pair z2 = z.z2;
    z.z1 = (c.a1 * s - c.b1 * y) + z2;
    z.z2 = c.a2 * s - c.b2 * y;
    return y;
}

// What the frames of a call read and do not change, copied in once.
struct ChainConstants {
    Coefficients treble, bass;
    Pair trebleGain, bassGain;
    double inputGain;
};

// The noise states of a call, held locally: the compiler need not assume
// that output stores change them.
struct NoiseStates {
    std::uint32_t left, right;
};

// Frames run in stretches of up to 64, each stage over the whole stretch:
// the sine arguments, the sines, the filters, the arcsines, the outputs.
// Each frame still goes through every step in order. The calls of a stage
// do not depend on each other, so they are made in the order that keeps the
// C library's branches predictable, those the C library would answer with
// their argument left out (class_ordered_calls.h), and the sines
// of one stretch in the same loop as the arcsines of the one before, so the
// processor overlaps the two. The filters run with no call in between, their
// states in registers. Outputs are written only after the next stretch's
// inputs are read and never before their own frame's inputs, which is right
// for outputs that are the inputs or the inputs crossed.
constexpr std::int32_t kStretch = kMostOrderedCalls / 2;

// Per stage, both channels of each frame side by side: frame j's left value
// at 2 j, its right one at 2 j + 1.
struct Stretch {
    alignas(16) double sineArguments[2 * kStretch];     // after the clamp of step 3
    alignas(16) double shaped[2 * kStretch];            // after step 3
    alignas(16) double arcsineArguments[2 * kStretch];  // after the clamp of step 8
    alignas(16) double arcsines[2 * kStretch];          // after step 8
    // noise[0]: the states before the stretch's first frame; noise[j + 1]:
    // after the noise steps of frame j (step 9).
    NoiseStates noise[kStretch + 1];
    std::uint8_t sineClassOrder[2 * kStretch + kOrderSlack];     // the sine calls class by class
    std::uint8_t arcsineClassOrder[2 * kStretch + kOrderSlack];  // the arcsine calls class by class
    CallOrder sineOrder;     // the order of the sine calls: the one above or index order
    CallOrder arcsineOrder;  // the order of the arcsine calls
};

inline Pair loadPair(const double* values) {
    Pair pair;
    std::memcpy(&pair, values, sizeof pair);
    return pair;
}

inline void storePair(Pair pair, double* values) { std::memcpy(values, &pair, sizeof pair); }

// The noise steps of step 9 do not depend on the audio, so each stretch's
// are taken ahead, beside the calls of earlier stretches, where their chain
// of shifts costs no time (a call's first stretch takes its own in its input
// loop): noise[first + 1 ...] from noise[first] on.
struct NoiseRun {
    NoiseStates* noise;
    NoiseStates state;
    void operator()(int frame) noexcept {
        // Left first, as the chain steps them.
        stepNoise(state.left);
        stepNoise(state.right);
        noise[frame + 1] = state;
    }
};

// noise[first + 1 .. n] of a stretch whose noise[0 .. first] are taken.
void finishNoise(NoiseStates* noise, std::int32_t first, std::int32_t n) {
    NoiseRun run{noise, noise[first]};
    for (std::int32_t j = first; j < n; ++j) run(j);
}

#if defined(__SSE2__)
// Frames j and j + 1 of both channels, widened to double: {left, right} of
// each frame.
inline void loadFramePair(const double* inL, const double* inR, std::int32_t j, Pair& first, Pair& second) {
    const __m128d left = _mm_loadu_pd(inL + j), right = _mm_loadu_pd(inR + j);
    first = _mm_unpacklo_pd(left, right);
    second = _mm_unpackhi_pd(left, right);
}

inline void loadFramePair(const float* inL, const float* inR, std::int32_t j, Pair& first, Pair& second) {
    const auto two = [](const float* at) {
        return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(at))));
    };
    const __m128d left = two(inL + j), right = two(inR + j);
    first = _mm_unpacklo_pd(left, right);
    second = _mm_unpackhi_pd(left, right);
}
#endif

// Steps 2-3 of one frame on its inputs x, with the noise states the frame
// before left.
inline Pair shapeFrame(Pair x, const NoiseStates& noise, double inputGain) {
    // 2. Tiny-input guard.
#if defined(__SSE2__)
    const Pair guarded = replaceTinyInputs(x, noise.left, noise.right);
#else
    const Pair guarded{replaceTinyInput(x[0], noise.left), replaceTinyInput(x[1], noise.right)};
#endif
    // 3. Input gain and the sine's argument, both channels at once.
    return atLeast(atMost(guarded * both(inputGain), both(kHalfPi)), both(-kHalfPi));
}

// Steps 1-3 of frames 0 to n - 1: the tiny-input guard of each frame reads
// the noise states as the frame before left them. With kTakeNoise the
// stretch's noise steps are taken here too, from noise[0], in the same loop
// (the first stretch of a call, whose states no earlier call work could
// take); otherwise they are taken already. Then the order of the sine calls.
template <bool kTakeNoise, typename Sample>
void shapeInputs(const Sample* inL, const Sample* inR, std::int32_t n, double inputGain, Stretch& stretch,
                 int& uncheckedSines) {
    NoiseRun run{stretch.noise, stretch.noise[0]};
    std::int32_t j = 0;
#if defined(__SSE2__)
    for (; j + 1 < n; j += 2) {
        // 1. Read both inputs of two frames; nothing of the stretch is written yet.
        Pair first, second;
        loadFramePair(inL, inR, j, first, second);
        if constexpr (kTakeNoise) run(j);
        storePair(shapeFrame(first, stretch.noise[j], inputGain), stretch.sineArguments + 2 * j);
        if constexpr (kTakeNoise) run(j + 1);
        storePair(shapeFrame(second, stretch.noise[j + 1], inputGain), stretch.sineArguments + 2 * j + 2);
    }
#endif
    for (; j < n; ++j) {
        if constexpr (kTakeNoise) run(j);
        // 1. Read both inputs; nothing of the stretch is written yet.
        const Pair x{static_cast<double>(inL[j]), static_cast<double>(inR[j])};
        storePair(shapeFrame(x, stretch.noise[j], inputGain), stretch.sineArguments + 2 * j);
    }
    stretch.sineOrder = callOrder<SineCall>(stretch.sineArguments, 2 * n, stretch.sineClassOrder, uncheckedSines);
}

// Steps 4-8 of one frame, up to the arcsine's argument, on the frame's set.
inline Pair filterAndMix(Pair s, const ChainConstants& k, StateSet& set) {
    // 4-5. Both low-passes on this frame's state set.
    const Pair t = lowPass(k.treble, s, set.treble);
    const Pair b = lowPass(k.bass, s, set.bass);
    // 7. Band mix: bass low-pass plus shaped-minus-treble-low-pass.
    const Pair u = b * k.bassGain + (s - t) * k.trebleGain;
    // 8. Output clamp; the arcsine follows in the next stage.
    return atLeast(atMost(u, both(kOutputLimit)), both(-kOutputLimit));
}

#if TONNERELL3_FOUR_LANE_FILTERS
// Steps 4-8 of the frame pairs of frames 0 to n - 1 in four lanes: frame j's
// channels on set now, frame j + 1's on set later, which is where they lie
// in the stretch, four contiguous doubles. The operations of filterAndMix in
// its order, on twice the lanes (AVX without FMA: the same rounding). Returns
// the frames done.
__attribute__((target("avx"))) std::int32_t filterFramePairsInFourLanes(std::int32_t n, const ChainConstants& k,
                                                                        StateSet& now, StateSet& later,
                                                                        const double* shaped, double* clamped) {
    using Quad = __m256d;
    // (Lambdas would not inherit the target: the pairs are widened in place.)
#define TONNERELL3_JOIN(low, high) _mm256_insertf128_pd(_mm256_castpd128_pd256(low), high, 1)
    const Quad ta0 = TONNERELL3_JOIN(k.treble.a0, k.treble.a0), ta1 = TONNERELL3_JOIN(k.treble.a1, k.treble.a1);
    const Quad ta2 = TONNERELL3_JOIN(k.treble.a2, k.treble.a2), tb1 = TONNERELL3_JOIN(k.treble.b1, k.treble.b1);
    const Quad tb2 = TONNERELL3_JOIN(k.treble.b2, k.treble.b2), ba0 = TONNERELL3_JOIN(k.bass.a0, k.bass.a0);
    const Quad ba1 = TONNERELL3_JOIN(k.bass.a1, k.bass.a1), ba2 = TONNERELL3_JOIN(k.bass.a2, k.bass.a2);
    const Quad bb1 = TONNERELL3_JOIN(k.bass.b1, k.bass.b1), bb2 = TONNERELL3_JOIN(k.bass.b2, k.bass.b2);
    const Quad trebleGain = TONNERELL3_JOIN(k.trebleGain, k.trebleGain);
    const Quad bassGain = TONNERELL3_JOIN(k.bassGain, k.bassGain);
    const Quad upper = _mm256_set1_pd(kOutputLimit), lower = _mm256_set1_pd(-kOutputLimit);
    Quad tz1 = TONNERELL3_JOIN(now.treble.z1, later.treble.z1), tz2 = TONNERELL3_JOIN(now.treble.z2, later.treble.z2);
    Quad bz1 = TONNERELL3_JOIN(now.bass.z1, later.bass.z1), bz2 = TONNERELL3_JOIN(now.bass.z2, later.bass.z2);
#undef TONNERELL3_JOIN
    std::int32_t j = 0;
    for (; j + 1 < n; j += 2) {
        const Quad s = _mm256_loadu_pd(shaped + 2 * j);
        // 4-5. The low-passes as lowPass takes them.
        const Quad t = _mm256_add_pd(_mm256_mul_pd(ta0, s), tz1);
        tz1 = _mm256_add_pd(_mm256_sub_pd(_mm256_mul_pd(ta1, s), _mm256_mul_pd(tb1, t)), tz2);
        tz2 = _mm256_sub_pd(_mm256_mul_pd(ta2, s), _mm256_mul_pd(tb2, t));
        const Quad b = _mm256_add_pd(_mm256_mul_pd(ba0, s), bz1);
        bz1 = _mm256_add_pd(_mm256_sub_pd(_mm256_mul_pd(ba1, s), _mm256_mul_pd(bb1, b)), bz2);
        bz2 = _mm256_sub_pd(_mm256_mul_pd(ba2, s), _mm256_mul_pd(bb2, b));
        // 7-8. Band mix and output clamp.
        const Quad u = _mm256_add_pd(_mm256_mul_pd(b, bassGain), _mm256_mul_pd(_mm256_sub_pd(s, t), trebleGain));
        _mm256_storeu_pd(clamped + 2 * j, _mm256_max_pd(_mm256_min_pd(u, upper), lower));
    }
    now = {{_mm256_castpd256_pd128(tz1), _mm256_castpd256_pd128(tz2)},
           {_mm256_castpd256_pd128(bz1), _mm256_castpd256_pd128(bz2)}};
    later = {{_mm256_extractf128_pd(tz1, 1), _mm256_extractf128_pd(tz2, 1)},
             {_mm256_extractf128_pd(bz1, 1), _mm256_extractf128_pd(bz2, 1)}};
    return j;
}
#endif

// Steps 4-8 of frames 0 to n - 1. now is the set of the first frame, later
// the other one; afterwards now is the set of the frame after the stretch.
void filterStretch(std::int32_t n, const ChainConstants& constants, StateSet& nowSet, StateSet& laterSet,
                   Stretch& stretch, int& uncheckedArcsines, bool fourLanes) {
    // Local copies stay in registers.
    const ChainConstants k = constants;
    StateSet now = nowSet;
    StateSet later = laterSet;
    const double* shaped = stretch.shaped;
    double* clamped = stretch.arcsineArguments;
    // 6. Frames alternate between the sets: taking them in pairs makes the
    // alternation free.
    std::int32_t j = 0;
#if TONNERELL3_FOUR_LANE_FILTERS
    if (fourLanes) j = filterFramePairsInFourLanes(n, k, now, later, shaped, clamped);
#else
    (void)fourLanes;
#endif
    for (; j + 1 < n; j += 2) {
        storePair(filterAndMix(loadPair(shaped + 2 * j), k, now), clamped + 2 * j);
        storePair(filterAndMix(loadPair(shaped + 2 * j + 2), k, later), clamped + 2 * j + 2);
    }
    if (j < n) {
        storePair(filterAndMix(loadPair(shaped + 2 * j), k, now), clamped + 2 * j);
        nowSet = later;
        laterSet = now;
    } else {
        nowSet = now;
        laterSet = later;
    }
    stretch.arcsineOrder =
        callOrder<ArcsineCall>(stretch.arcsineArguments, 2 * n, stretch.arcsineClassOrder, uncheckedArcsines);
}

// Step 9, the output step, with its noise steps already taken: dither from
// the stepped states and round on the 32-bit path; the bare output on the
// 64-bit path.
inline void writeOutput(float* outL, float* outR, double oL, double oR, const NoiseStates& stepped) {
    *outL = addDither(oL, stepped.left);
    *outR = addDither(oR, stepped.right);
}

inline void writeOutput(double* outL, double* outR, double oL, double oR, const NoiseStates&) {
    *outL = oL;
    *outR = oR;
}

// Step 9 of frames 0 to n - 1.
template <typename Sample>
void writeOutputs(const Stretch& stretch, std::int32_t n, Sample* outL, Sample* outR) {
    for (std::int32_t j = 0; j < n; ++j)
        writeOutput(outL + j, outR + j, stretch.arcsines[2 * j], stretch.arcsines[2 * j + 1], stretch.noise[j + 1]);
}

#if defined(__SSE2__)
// The 64-bit path's outputs two frames at a time, left then right as one
// frame at a time writes them.
template <>
void writeOutputs(const Stretch& stretch, std::int32_t n, double* outL, double* outR) {
    std::int32_t j = 0;
    for (; j + 1 < n; j += 2) {
        const __m128d first = _mm_load_pd(stretch.arcsines + 2 * j), second = _mm_load_pd(stretch.arcsines + 2 * j + 2);
        _mm_storeu_pd(outL + j, _mm_unpacklo_pd(first, second));
        _mm_storeu_pd(outR + j, _mm_unpackhi_pd(first, second));
    }
    if (j < n) writeOutput(outL + j, outR + j, stretch.arcsines[2 * j], stretch.arcsines[2 * j + 1], stretch.noise[j + 1]);
}
#endif

#if defined(__SSE2__)
// The 32-bit path's dither on both channels at once; an exact 0 output goes
// the one-channel way.
template <>
void writeOutputs(const Stretch& stretch, std::int32_t n, float* outL, float* outR) {
    for (std::int32_t j = 0; j < n; ++j) {
        const NoiseStates& stepped = stretch.noise[j + 1];
        if (!addDitherPair(_mm_load_pd(stretch.arcsines + 2 * j), stepped.left, stepped.right, outL + j, outR + j))
            writeOutput(outL + j, outR + j, stretch.arcsines[2 * j], stretch.arcsines[2 * j + 1], stepped);
    }
}
#endif

template <typename Sample>
void runChain(const Sample* const* inputs, Sample* const* outputs, std::int32_t frames, const BlockGains& gains,
              ToneChain& state, CallOrderMemory& memory) {
    if (frames <= 0 || inputs == nullptr || outputs == nullptr) return;
    const Sample* inL = inputs[0];
    const Sample* inR = inputs[1];
    Sample* outL = outputs[0];
    Sample* outR = outputs[1];
    if (inL == nullptr || inR == nullptr || outL == nullptr || outR == nullptr) return;

    // Everything the frames read or change is copied in once and back at the end.
    const ChainConstants constants{loadCoefficients(state.trebleFilter), loadCoefficients(state.bassFilter),
                                   both(gains.treble), both(gains.bass), gains.input};
    StateSet now = loadSet(state, setSlot(state.stateSelect));
    StateSet later = loadSet(state, setSlot(!state.stateSelect));
    const bool fourLanes = fourLaneFilters();

    // Three stretches in flight: the sines of one are called in the same
    // loop as the arcsines of the one before it, and beside them the noise
    // steps of the one after it are taken. (About 15 KB of stack.)
    Stretch stretches[3];
    const auto at = [&](std::int32_t k) -> Stretch& { return stretches[k % 3]; };
    const auto size = [&](std::int32_t k) { return frames - k * kStretch < kStretch ? frames - k * kStretch : kStretch; };
    const std::int32_t count = (frames + kStretch - 1) / kStretch;

    at(0).noise[0] = NoiseStates{state.noiseStateL, state.noiseStateR};
    shapeInputs<true>(inL, inR, size(0), constants.inputGain, at(0), memory.uncheckedSines);
    if (count > 1) {
        // The second stretch's noise steps beside the first one's sines.
        at(1).noise[0] = at(0).noise[size(0)];
        NoiseRun run{at(1).noise, at(1).noise[0]};
        const int taken = callInOrder<SineCall>(at(0).sineArguments, at(0).shaped, at(0).sineOrder, 2 * size(0), run);
        if (taken < size(1)) finishNoise(at(1).noise, taken, size(1));
    } else {
        callInOrder<SineCall>(at(0).sineArguments, at(0).shaped, at(0).sineOrder, 2 * size(0), [](int) {});
    }
    for (std::int32_t k = 0; k < count; ++k) {
        Stretch& current = at(k);
        const std::int32_t n = size(k);
        const std::int32_t first = k * kStretch;
        filterStretch(n, constants, now, later, current, memory.uncheckedArcsines, fourLanes);
        if (k + 1 < count) {
            Stretch& coming = at(k + 1);
            const std::int32_t m = size(k + 1);
            shapeInputs<false>(inL + first + kStretch, inR + first + kStretch, m, constants.inputGain, coming,
                               memory.uncheckedSines);
            if (k + 2 < count) {
                Stretch& ahead = at(k + 2);
                ahead.noise[0] = coming.noise[m];
                NoiseRun run{ahead.noise, ahead.noise[0]};
                const int taken = callInOrders<SineCall, ArcsineCall>(
                    coming.sineArguments, coming.shaped, coming.sineOrder, 2 * m, current.arcsineArguments,
                    current.arcsines, current.arcsineOrder, 2 * n, run);
                const std::int32_t p = size(k + 2);
                if (taken < p) finishNoise(ahead.noise, taken, p);
            } else {
                callInOrders<SineCall, ArcsineCall>(coming.sineArguments, coming.shaped, coming.sineOrder, 2 * m,
                                                    current.arcsineArguments, current.arcsines,
                                                    current.arcsineOrder, 2 * n, [](int) {});
            }
        } else {
            callInOrder<ArcsineCall>(current.arcsineArguments, current.arcsines, current.arcsineOrder, 2 * n,
                                     [](int) {});
        }
        writeOutputs(current, n, outL + first, outR + first);
    }
    const NoiseStates noise = at(count - 1).noise[size(count - 1)];

    // Every frame inverted the selection, and now is the set of the frame
    // after this call.
    const bool next = state.stateSelect != ((frames & 1) != 0);
    storeSet(now, state, setSlot(next));
    storeSet(later, state, setSlot(!next));
    state.stateSelect = next;
    state.noiseStateL = noise.left;
    state.noiseStateR = noise.right;
}

}  // namespace

void ToneChain::seedNoise() noexcept { dsp::seedNoise(noiseStateL, noiseStateR); }

BlockGains ToneChain::startBlock(const ToneSettings& settings, double trebleSampleRate,
                                 double bassSampleRate) noexcept {
    resetRunawayStates(trebleFilter);
    resetRunawayStates(bassFilter);

    BlockGains gains{};
    // B1.
    gains.input = square(2.0 * static_cast<double>(settings.inputValue));

    // B2-B3.
    gains.treble = square(2.0 * static_cast<double>(settings.trebleValue));
    const double trebleCorner = gains.treble * kCornerSpanHz + kLowestCornerHz;
    designLowPass(trebleCorner, trebleSampleRate, trebleFilter, lastTrebleDesign_);

    // B4-B5.
    const double bass = static_cast<double>(settings.bassValue);
    gains.bass = square(2.0 * bass);
    const double bassCorner = square(2.0 * (1.0 - bass)) * kCornerSpanHz + kLowestCornerHz;
    designLowPass(bassCorner, bassSampleRate, bassFilter, lastBassDesign_);
    return gains;
}

void ToneChain::runFrames(const float* const* inputs, float* const* outputs, std::int32_t frames,
                          const BlockGains& gains) noexcept {
    runChain(inputs, outputs, frames, gains, *this, callOrderMemory_);
}

void ToneChain::runFrames(const double* const* inputs, double* const* outputs, std::int32_t frames,
                          const BlockGains& gains) noexcept {
    runChain(inputs, outputs, frames, gains, *this, callOrderMemory_);
}

}  // namespace tonnerell3::dsp
