// Where sin(x) and asin(x) are x itself, bit for bit, so that the call can
// be left out without changing a bit.
//
// Why it holds for |x| < 2^-26 (the upper 32 bits of |x| below 0x3E500000;
// ±0 and subnormals included):
// - Exactly rounded, sin(x) = x - x^3/6 + ... and asin(x) = x + x^3/6 + ...
//   differ from x by less than x^3/6, that is by less than x * 2^-54.58
//   (x^2 < 2^-52), while half a unit in the last place of x is at least
//   x * 2^-54. So x is the nearest double to both.
// - glibc does not compute them there: its sin (s_sin.c) and asin
//   (e_asin.c) test the upper word of |x| against 0x3E500000, as classOf()
//   does, and return their argument untouched (after raising underflow for
//   subnormals, a flag nothing here reads). Every variant the loader may
//   pick (the FMA and AVX2 builds and the plain one) is the same source, and
//   the rounding mode plays no part in a return of x. Checked in glibc 2.36's
//   disassembly and over every class-0 argument the tiny-input substitutes
//   can give at unit input gain; tests/dsp/tiny_argument_identity_test.cpp
//   checks it on the C library the tests run on.
// Other C libraries (msvcrt under Wine, say) promise nothing of the kind, so
// there every call is made.
#pragma once

#include <cstdint>

namespace tonnerell3::dsp {

// Whether the C library is glibc, whose code the above was read from (and
// whose branches class_ordered_calls.h follows).
#if defined(__GLIBC__)
inline constexpr bool kBuiltOnGlibc = true;
#else
inline constexpr bool kBuiltOnGlibc = false;
#endif

inline constexpr bool kTinyArgumentsReturnThemselves = kBuiltOnGlibc;

// The upper word of |x| below which sin(x) == x and asin(x) == x: 2^-26.
inline constexpr std::uint32_t kTinyArgumentBound = 0x3E500000u;

}  // namespace tonnerell3::dsp
