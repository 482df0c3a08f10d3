// Parameter texts in the interface's UTF-16: the VST 2.4 build's display
// text of a value, and a value read back from a text.
#pragma once

#include "base_types.h"

namespace tonnerell3::shells::vst3 {

// Writes the display text of value (8 characters, truncated decimals) into
// the String128. Any thread; allocates nothing.
void displayText(float value, ::vst3::char16* string) noexcept;

// Reads a decimal number (optional sign, digits, point, exponent; spaces
// around it allowed) into value, limited to the range of the parameter at
// index. False, value untouched, for any other text. Any thread; allocates
// nothing.
bool parseValue(::vst3::int32 index, const ::vst3::char16* string, double& value) noexcept;

}  // namespace tonnerell3::shells::vst3
