// Pieces of the --list text every format shares.
#pragma once

#include <string>
#include <vector>

namespace render {

// "12 bytes: 00 00 00 3f ...": the size, and the bytes in hex when there
// are at most 32 of them.
std::string bytesText(const std::vector<unsigned char>& bytes);

// A value the way printf's %g shows it; "-" for NaN (no value given).
std::string numberText(double value);

}  // namespace render
