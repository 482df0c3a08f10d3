// The settings chunk as the tests expect it, written independently of the
// plug-in: Input, Treble and Bass as little-endian IEEE 754 singles.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace model {

inline std::vector<unsigned char> chunkOf(std::initializer_list<float> values) {
    std::vector<unsigned char> bytes;
    for (float value : values) {
        std::uint32_t bits;
        std::memcpy(&bits, &value, 4);
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(bits >> (8 * i)));
    }
    return bytes;
}

// The float stored little-endian at bytes.
inline float floatAt(const unsigned char* bytes) {
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= std::uint32_t(bytes[i]) << (8 * i);
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

}  // namespace model
