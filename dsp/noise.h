// Per-channel pseudo-random noise: seeding, the xorshift step, the tiny-input
// substitute and the output dither of the 32-bit path.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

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

// Steps the state and returns o plus a dither just under one float step at
// o's magnitude, rounded to float.
inline float ditherToFloat(double o, std::uint32_t& state) noexcept { return addDither(o, stepNoise(state)); }

}  // namespace tonnerell3::dsp
