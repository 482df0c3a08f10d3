// Text exchange with the host: every text handed over goes through a bounded
// copy.
#pragma once

#include "aeffect.h"

namespace vst {

// Copies at most cap characters of source into destination, zeroes the rest
// of the first cap bytes and writes a zero at position cap: exactly cap + 1
// bytes are written. A null source copies as the empty text. Any thread;
// allocates nothing.
void boundedCopy(char* destination, const char* source, int32 cap) noexcept;

}  // namespace vst
