// The largest output magnitudes the chain can give: the arcsine shaper's
// limit on the 64-bit path, and that plus one dither step on the 32-bit path.
#pragma once

#include <cmath>

namespace fuzzing {

inline const double kOutputLimit = std::asin(0.99999);
// The 32-bit path adds at most one dither step at the limit's exponent, 1:
// 2^(1 + 93) x 5.5e-36; rounding to float cannot pass the rounded bound.
inline const float kOutputLimit32 = static_cast<float>(kOutputLimit + std::ldexp(1.0, 94) * 5.5e-36);

}  // namespace fuzzing
