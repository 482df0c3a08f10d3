// The display text of a parameter value, the same in every plug-in format.
#pragma once

#include <cstdint>

namespace tonnerell3::core {

// Writes value into text as sign, integer digits, a point and truncated
// decimals filling cap characters, then zeros: exactly cap + 1 bytes (0.7
// shows as "0.699999" at cap 8). Values that cannot be shown that way (NaN,
// infinities, too many integer digits) get "nan", "inf", "-inf" or an
// exponent form. Any thread; allocates nothing.
void formatDisplay(float value, char* text, std::int32_t cap) noexcept;

}  // namespace tonnerell3::core
