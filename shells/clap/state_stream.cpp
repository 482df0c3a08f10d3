#include "state_stream.h"

#include <cstdint>

#include "settings_chunk.h"

namespace tonnerell3::clap_shell {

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
    return held == core::kChunkSize && core::decodeChunk(bytes, held, values);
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

}  // namespace tonnerell3::clap_shell
