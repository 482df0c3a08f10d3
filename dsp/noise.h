// Per-channel pseudo-random noise: seeding, the xorshift step, the tiny-input
// substitute and the output dither of the 32-bit path.
#pragma once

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
// subnormal or zero signals.
inline constexpr double kTinyInput = 1.18e-23;
inline constexpr double kTinySubstituteScale = 1.18e-17;

// The sample, or a small positive value from the channel's state when the
// sample is tiny (+0 and -0 included; NaN is kept). Reads the state only.
inline double replaceTinyInput(double x, std::uint32_t state) noexcept {
    if (std::fabs(x) < kTinyInput) return static_cast<double>(state) * kTinySubstituteScale;
    return x;
}

// Steps the state and returns o plus a dither just under one float step at
// o's magnitude, rounded to float.
inline float ditherToFloat(double o, std::uint32_t& state) noexcept {
    int exponent = 0;
    std::frexp(static_cast<double>(static_cast<float>(o)), &exponent);
    const std::uint32_t s = stepNoise(state);
    // 2^(e + 62) with an integer exponent: ldexp gives the same bits as
    // pow(2, e + 62) and costs far less.
    const double d = std::ldexp(1.0, exponent + 62) * ((static_cast<double>(s) - 2147483647.0) * 5.5e-36);
    return static_cast<float>(o + d);
}

}  // namespace tonnerell3::dsp
