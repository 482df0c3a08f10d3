// Parameter texts: the VST 2.4 build's display text of a value, and a value
// read back from a text.
#pragma once

#include <cstdint>

namespace tonnerell3::shells::clap {

// Writes the display text of value (8 characters, truncated decimals) into
// display, cut to fit size bytes with its zero. False, display untouched,
// for a null display or a size of 0. Any thread; allocates nothing.
bool displayText(float value, char* display, std::uint32_t size) noexcept;

// Reads a decimal number (optional sign, digits, point, exponent; spaces
// around it allowed) into value, limited to the range of the parameter at
// index. False, value untouched, for a null or any other text. index must
// be a parameter index. Any thread; allocates nothing.
bool parseValue(std::int32_t index, const char* text, double& value) noexcept;

}  // namespace tonnerell3::shells::clap
