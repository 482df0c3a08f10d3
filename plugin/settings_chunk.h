// The settings chunk: Input, Treble and Bass as three little-endian IEEE 754
// singles, 12 bytes, no header. Encoded byte by byte so every build and host
// agrees whatever its own byte order.
#pragma once

#include <cstdint>
#include <cstring>

namespace tonnerell3 {

inline constexpr std::int32_t kChunkSize = 12;

inline void writeFloatLE(unsigned char* out, float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(bits >> (8 * i));
}

inline float readFloatLE(const unsigned char* in) {
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(in[i]) << (8 * i);
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace tonnerell3
