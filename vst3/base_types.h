// The scalar types, result codes and calling convention of the VST3 binary
// interface, written from its public documentation. Knows no effect.
#pragma once

#include <cstdint>

// Interface methods and the factory entry use the COM convention on 32-bit
// Windows; everywhere else the platform's one convention.
#if defined(_WIN32) && !defined(_WIN64)
#define VST3_CALL __stdcall
#else
#define VST3_CALL
#endif

namespace vst3 {

using int8 = char;
using uint8 = std::uint8_t;
using int16 = std::int16_t;
using uint16 = std::uint16_t;
using int32 = std::int32_t;
using uint32 = std::uint32_t;
using int64 = std::int64_t;
using uint64 = std::uint64_t;
using char8 = char;
using char16 = char16_t;
using TChar = char16;
using TBool = uint8;
using tresult = int32;
using FIDString = const char8*;
using TUID = int8[16];
using String128 = TChar[128];

// Result codes: COM's HRESULT values on Windows, small numbers elsewhere.
#if defined(_WIN32)
inline constexpr tresult kNoInterface = static_cast<tresult>(0x80004002u);
inline constexpr tresult kResultOk = 0;
inline constexpr tresult kResultTrue = kResultOk;
inline constexpr tresult kResultFalse = 1;
inline constexpr tresult kInvalidArgument = static_cast<tresult>(0x80070057u);
inline constexpr tresult kNotImplemented = static_cast<tresult>(0x80004001u);
inline constexpr tresult kInternalError = static_cast<tresult>(0x80004005u);
inline constexpr tresult kNotInitialized = static_cast<tresult>(0x8000FFFFu);
inline constexpr tresult kOutOfMemory = static_cast<tresult>(0x8007000Eu);
#else
inline constexpr tresult kNoInterface = -1;
inline constexpr tresult kResultOk = 0;
inline constexpr tresult kResultTrue = kResultOk;
inline constexpr tresult kResultFalse = 1;
inline constexpr tresult kInvalidArgument = 2;
inline constexpr tresult kNotImplemented = 3;
inline constexpr tresult kInternalError = 4;
inline constexpr tresult kNotInitialized = 5;
inline constexpr tresult kOutOfMemory = 6;
#endif

static_assert(sizeof(char16) == 2 && sizeof(TUID) == 16 && sizeof(String128) == 256);

}  // namespace vst3

namespace vst3 {

// Whether a reference parameter arrived as a null pointer, which the binary
// interface cannot rule out: the address goes through a volatile slot so the
// compiler does not assume the answer.
template <typename T>
bool isNullReference(const T& ref) noexcept {
    const T* volatile address = &ref;
    return address == nullptr;
}

}  // namespace vst3
