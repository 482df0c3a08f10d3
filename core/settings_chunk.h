// The settings chunk: every parameter value as a little-endian IEEE 754
// single, in table order (Input, Treble, Bass): 12 bytes, no header. Built
// byte by byte, so every build and host agrees whatever its own byte order;
// settings saved through one format or build restore through any other.
#pragma once

#include <cstddef>

#include "parameter_values.h"

namespace tonnerell3::core {

inline constexpr std::size_t kChunkSize = 4 * kNumParameters;

// Writes the current values into out, kChunkSize bytes. Any thread.
void encodeChunk(const ParameterValues& values, unsigned char* out) noexcept;

// Restores the values from the first kChunkSize bytes as saved settings:
// each limited to its range, a non-finite value replaced by the default. A
// null or shorter block changes nothing and answers false. Any thread; the
// values are stored one after another.
bool decodeChunk(const unsigned char* bytes, std::size_t size, ParameterValues& values) noexcept;

}  // namespace tonnerell3::core
