// Per-channel pseudo-random noise: seeding, the xorshift step, the tiny-input
// substitute and the output dither of the 32-bit path.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tonnerell3::dsp {

// Seeds noiseStateL, then noiseStateR, from the C library's rand (never
// seeded here). Each ends between 2^32 - RAND_MAX and 2^32 - 1. Constructor only.
void seedNoise(std::uint32_t& noiseStateL, std::uint32_t& noiseStateR) noexcept;

// One 32-bit xorshift step (13, 17, 5) in place; returns the new state.
// Maps every nonzero state to a nonzero state.
inline std::uint32_t stepNoise(std::uint32_t& state) noexcept {
    std::uint32_t s = state;
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    state = s;
    return s;
}

// Inputs below this magnitude are replaced, so the filters never run on
// subnormal or zero signals (tone_chain.h, step 2, gives the figures).
inline constexpr double kTinyInput = 1.18e-23;
inline constexpr double kTinySubstituteScale = 1.18e-17;

// The sample, or a small positive value from the channel's state when the
// sample is tiny (+0 and -0 included; NaN is kept). Reads the state only.
inline double replaceTinyInput(double x, std::uint32_t state) noexcept {
    if (std::fabs(x) < kTinyInput) return static_cast<double>(state) * kTinySubstituteScale;
    return x;
}

#if defined(__SSE2__)
// s - 2^31 of both states, exactly, in double: s with its top bit flipped,
// read as a signed integer (SSE2 converts only signed ones).
inline __m128d statesLessHalfRange(std::uint32_t left, std::uint32_t right) noexcept {
    const __m128i flipped = _mm_xor_si128(_mm_set_epi32(0, 0, static_cast<int>(right), static_cast<int>(left)),
                                          _mm_set1_epi32(static_cast<int>(0x80000000u)));
    return _mm_cvtepi32_pd(flipped);
}

// replaceTinyInput on both channels at once, without a branch: the same
// bits ((s - 2^31) + 2^31 is s, exactly in double).
inline __m128d replaceTinyInputs(__m128d x, std::uint32_t left, std::uint32_t right) noexcept {
    const __m128d substitute = _mm_mul_pd(_mm_add_pd(statesLessHalfRange(left, right), _mm_set1_pd(2147483648.0)),
                                          _mm_set1_pd(kTinySubstituteScale));
    const __m128d magnitude = _mm_andnot_pd(_mm_set1_pd(-0.0), x);
    const __m128d tiny = _mm_cmplt_pd(magnitude, _mm_set1_pd(kTinyInput));  // false for a NaN
    return _mm_or_pd(_mm_and_pd(tiny, substitute), _mm_andnot_pd(tiny, x));
}
#endif

// 2^n, exactly: for the exponents of normal doubles it is built from its
// bits, the same value as pow(2, n) and ldexp(1, n) without a call.
inline double powerOfTwo(int n) noexcept {
    if (n < -1022 || n > 1023) return std::ldexp(1.0, n);
    return std::bit_cast<double>(static_cast<std::uint64_t>(n + 1023) << 52);
}

// The exponent std::frexp stores for x: x = m * 2^e with 0.5 <= |m| < 1.
// Read from the bits of a normal double; zeros, subnormals, infinities and
// NaNs get the library's answer.
inline int frexpExponent(double x) noexcept {
    const int field = static_cast<int>((std::bit_cast<std::uint64_t>(x) >> 52) & 0x7FF);
    if (field != 0 && field != 0x7FF) return field - 1022;
    int exponent = 0;
    std::frexp(x, &exponent);
    return exponent;
}

// o plus a dither just under one float step at o's magnitude, drawn from the
// channel's state s after this frame's step, rounded to float.
inline float addDither(double o, std::uint32_t s) noexcept {
    const int exponent = frexpExponent(static_cast<double>(static_cast<float>(o)));
    // On the audio path e + 62 lies between -86 and 63.
    const double d = powerOfTwo(exponent + 62) * ((static_cast<double>(s) - 2147483647.0) * 5.5e-36);
    return static_cast<float>(o + d);
}

#if defined(__SSE2__)
// addDither on both channels at once: *outL = addDither(o[0], left),
// *outR = addDither(o[1], right), the same bits, for outputs whose float is
// a normal number (every output but an exact 0 on the audio path); false,
// with nothing written, otherwise.
inline bool addDitherPair(__m128d o, std::uint32_t left, std::uint32_t right, float* outL, float* outR) noexcept {
    const __m128d widened = _mm_cvtps_pd(_mm_cvtpd_ps(o));
    // The exponent fields; 2^(e + 62) has the field (field - 1022) + 62 + 1023,
    // a normal number up to a field of 2046 - 63.
    const __m128i field = _mm_and_si128(_mm_srli_epi64(_mm_castpd_si128(widened), 52), _mm_set1_epi64x(0x7FF));
    const __m128i normal = _mm_and_si128(_mm_cmpgt_epi32(field, _mm_setzero_si128()),
                                         _mm_cmplt_epi32(field, _mm_set1_epi32(2047 - 63)));
    if ((_mm_movemask_epi8(normal) & 0x0101) != 0x0101) return false;
    const __m128d power = _mm_castsi128_pd(_mm_slli_epi64(_mm_add_epi64(field, _mm_set1_epi64x(63)), 52));
    // s - 2147483647 exactly: (s - 2^31) + 1, both exact in double.
    const __m128d centred = _mm_add_pd(statesLessHalfRange(left, right), _mm_set1_pd(1.0));
    const __m128d d = _mm_mul_pd(power, _mm_mul_pd(centred, _mm_set1_pd(5.5e-36)));
    const __m128 rounded = _mm_cvtpd_ps(_mm_add_pd(o, d));
    _mm_store_ss(outL, rounded);
    _mm_store_ss(outR, _mm_shuffle_ps(rounded, rounded, _MM_SHUFFLE(1, 1, 1, 1)));
    return true;
}
#endif

// Steps the state and returns o plus a dither just under one float step at
// o's magnitude, rounded to float.
inline float ditherToFloat(double o, std::uint32_t& state) noexcept { return addDither(o, stepNoise(state)); }

}  // namespace tonnerell3::dsp
