// The interface's texts: bounded copies to and from plain ASCII.
//
// Every copy takes its capacity from the destination's array type, N units:
// at most N - 1 characters, then zeros up to the end, so the text always
// ends in zero (the VST 2.4 layer's cap is this N - 1). String128
// parameters, which reach a method as a pointer to their first unit, have
// copyToString128.
#pragma once

#include <cstddef>
#include <type_traits>

#include "base_types.h"

namespace vst3 {

namespace text_detail {
void copyUnits(const char* text, char16* out, int32 units) noexcept;
void copyUnits(const char* text, char8* out, int32 units) noexcept;
bool copyAscii(const char16* text, char* out, int32 units) noexcept;
}  // namespace text_detail

// Copies the zero-terminated text into out; a null text copies as the empty
// text and bytes above 0x7F become '?'. Any thread; allocates nothing.
template <std::size_t N>
void copyToString16(const char* text, char16 (&out)[N]) noexcept {
    text_detail::copyUnits(text, out, int32(N));
}

// The same for 8-bit texts of the interface (class information records).
template <std::size_t N>
void copyToString8(const char* text, char8 (&out)[N]) noexcept {
    text_detail::copyUnits(text, out, int32(N));
}

// The same into a String128 the interface hands over as a pointer.
inline void copyToString128(const char* text, TChar* string) noexcept {
    text_detail::copyUnits(text, string, int32(std::extent_v<String128>));
}

// Copies the zero-terminated UTF-16 text into out if it is plain ASCII and
// fits with its zero; false otherwise, out then unspecified. Any thread.
template <std::size_t N>
bool copyToAscii(const char16* text, char (&out)[N]) noexcept {
    return text_detail::copyAscii(text, out, int32(N));
}

}  // namespace vst3
