// Parameter values as texts, the same in every plug-in format: the display
// text a value shows, and a value read back from a text a user typed.
#pragma once

#include <array>
#include <cstdint>

namespace tonnerell3::core {

// Characters of a value's display text: the VST 2.4 build's parameter
// text, which every other format shows alike.
inline constexpr std::int32_t kDisplayLength = 8;

// A display text and its terminating zero.
using DisplayText = std::array<char, kDisplayLength + 1>;

// The display text of value: sign, integer digits, a point and truncated
// decimals filling kDisplayLength characters (0.7 shows as "0.699999"), as
// formatDisplay writes it. Any thread; allocates nothing.
DisplayText displayText(float value) noexcept;

// The value text spells, limited to the range of the parameter at index:
// a decimal number in the C locale (readDecimalNumber) with spaces around
// it and one leading plus sign allowed. False, value untouched, for a null
// text, any other text, or a number beyond a double's range. text must end
// in a NUL; index must be a parameter index. Any thread; allocates nothing.
bool parseValueText(std::int32_t index, const char* text, double& value) noexcept;

}  // namespace tonnerell3::core
