// Reading a decimal number into the nearest double, in the C locale and
// without the C++ library's floating-point conversions: the plug-ins load
// with the C++ runtimes of older systems, which lack them.
#pragma once

#include <string_view>

namespace tonnerell3::core {

// The double nearest to text (ties to even), when the whole of text is one
// decimal number: an optional minus sign, digits with at most one point
// among them (at least one digit), and an optional exponent (e or E, an
// optional sign, digits). No spaces, no plus sign before the number, no
// hexadecimal, no infinity or NaN. False, value untouched, for any other
// text and for a number whose magnitude rounds to infinity or, not being
// zero, to zero; a denormal result is taken. The same texts and values as
// std::from_chars with std::chars_format::general. Any thread; allocates
// nothing.
bool readDecimalNumber(std::string_view text, double& value) noexcept;

}  // namespace tonnerell3::core
