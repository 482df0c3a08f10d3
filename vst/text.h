// Text exchange with the host: every text handed over goes through a bounded
// copy, and parameter values are shown with the interface's truncating
// decimal format.
#pragma once

#include "aeffect.h"

namespace vst {

// Copies at most cap characters of source into destination, zeroes the rest
// of the first cap bytes and writes a zero at position cap: exactly cap + 1
// bytes are written. A null source copies as the empty text. Any thread;
// allocates nothing.
void boundedCopy(char* destination, const char* source, int32 cap) noexcept;

// Writes the display text of value into text, exactly cap + 1 bytes: sign,
// integer digits, a point, then truncated decimals filling cap characters.
// Values that cannot be shown that way (NaN, infinities, too many integer
// digits) get "nan", "inf", "-inf" or an exponent form. Any thread;
// allocates nothing.
void float2string(float value, char* text, int32 cap) noexcept;

}  // namespace vst
