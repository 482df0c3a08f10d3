#include "state_stream.h"

#include <array>
#include <bit>
#include <cstdint>

#include "parameter_value.h"
#include "settings_chunk.h"

namespace tonnerell3::shells::clap {

namespace {

// The chunk's value at index: a little-endian IEEE 754 single.
float chunkValue(const unsigned char* bytes, std::int32_t index) {
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= std::uint32_t(bytes[4 * index + i]) << (8 * i);
    return std::bit_cast<float>(bits);
}

}  // namespace

bool readSettings(const clap_istream_t* stream, core::ParameterValues& values) noexcept {
    if (stream == nullptr || stream->read == nullptr) return false;
    // One byte more than a chunk tells a long stream from an exact one.
    unsigned char bytes[core::kChunkSize + 1];
    std::uint64_t held = 0;
    while (held < sizeof bytes) {
        const std::int64_t got = stream->read(stream, bytes + held, sizeof bytes - held);
        if (got == 0) break;
        // A read error, or a stream that claims more than it was asked for.
        if (got < 0 || std::uint64_t(got) > sizeof bytes - held) return false;
        held += std::uint64_t(got);
    }
    if (held != core::kChunkSize) return false;
    std::array<float, core::kNumParameters> loaded{};
    for (const core::ParameterInfo& row : core::kParameters)
        loaded[std::size_t(row.index)] = acceptedValue(row, chunkValue(bytes, row.index));
    for (const core::ParameterInfo& row : core::kParameters) values.set(row.index, loaded[std::size_t(row.index)]);
    return true;
}

bool writeSettings(const clap_ostream_t* stream, const core::ParameterValues& values) noexcept {
    if (stream == nullptr || stream->write == nullptr) return false;
    unsigned char bytes[core::kChunkSize];
    core::encodeChunk(values, bytes);
    std::uint64_t written = 0;
    while (written < core::kChunkSize) {
        const std::int64_t put = stream->write(stream, bytes + written, core::kChunkSize - written);
        if (put <= 0 || std::uint64_t(put) > core::kChunkSize - written) return false;
        written += std::uint64_t(put);
    }
    return true;
}

}  // namespace tonnerell3::shells::clap
