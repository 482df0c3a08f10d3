/*
 * Packs the parameter values into a fixed block of bytes and unpacks them again; both loops walk
 * kParameters and place each value by its row index, so the two directions agree on every offset.
 */
#include "settings_chunk.h"

#include <bit>
#include <cstdint>

namespace tonnerell3::core {

namespace {

void writeFloatLE(unsigned char* out, float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    // Lowest byte first: 1.0f has the bits 0x3F800000 and is written as 00 00 80 3F.
    for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(bits >> (8 * i));
}

float readFloatLE(const unsigned char* in) {
    std::uint32_t bits = 0;
    // Widened before the shift: a plain byte promotes to int, where 0x80 or more shifted by 24
    // would reach the sign bit.
    for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(in[i]) << (8 * i);
    return std::bit_cast<float>(bits);
}

}  // namespace

void encodeChunk(const ParameterValues& values, unsigned char* out) noexcept {
    for (const ParameterInfo& row : kParameters) writeFloatLE(out + 4 * row.index, values.get(row.index));
}

bool decodeChunk(const unsigned char* bytes, std::size_t size, ParameterValues& values) noexcept {
    // A truncated preset is not read past its end.
    if (bytes == nullptr || size < kChunkSize) return false;
    for (const ParameterInfo& row : kParameters) {
        const float saved = readFloatLE(bytes + 4 * row.index);
        values.storeFromHost(row.index, static_cast<double>(saved), ValueSource::kSavedSettings);
    }
    return true;
}

}  // namespace tonnerell3::core
