// Text exchange with the host: every text handed over goes through a bounded
// copy.
#pragma once

#include <cstddef>

#include "aeffect.h"

namespace vst {

// Copies at most cap characters of source into destination, zeroes the rest
// of the first cap bytes and writes a zero at position cap: exactly cap + 1
// bytes are written. cap is one of the interface's text limits (kVstMax...),
// which count characters without the final zero. A null source copies as the
// empty text. Any thread; allocates nothing.
void boundedCopy(char* destination, const char* source, int32 cap) noexcept;

// The same into an array of N bytes: cap N - 1, taken from its type.
template <std::size_t N>
void boundedCopy(char (&destination)[N], const char* source) noexcept {
    boundedCopy(destination, source, static_cast<int32>(N - 1));
}

}  // namespace vst
