// Reading back a value a user typed, the same in every plug-in format.
#pragma once

namespace tonnerell3::core {

// The finite number text spells in a C-locale general format, with spaces
// around it and one leading plus sign allowed, into value; false (value
// untouched) for anything else. text must end in a NUL. Any thread;
// allocates nothing.
bool parseTypedNumber(const char* text, double& value) noexcept;

}  // namespace tonnerell3::core
