// The interface's UTF-16 texts: bounded copies to and from plain ASCII.
#pragma once

#include "base_types.h"

namespace vst3 {

// Copies at most cap - 1 characters of the zero-terminated text into out and
// zeroes the rest of its cap units, so out always ends in zero. Bytes above
// 0x7F become '?'. Any thread; allocates nothing.
void copyToString16(const char* text, char16* out, int32 cap) noexcept;

// The same for 8-bit texts of the interface (class information records).
void copyToString8(const char* text, char8* out, int32 cap) noexcept;

// Copies the zero-terminated UTF-16 text into out (cap bytes, zero-terminated)
// if it is plain ASCII and fits; false otherwise, out then unspecified.
bool copyToAscii(const char16* text, char* out, int32 cap) noexcept;

}  // namespace vst3
