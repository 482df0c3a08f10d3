/*
 * Adapts the host's CLAP streams to the core's chunk code: each function wraps the stream's
 * callback in a lambda that hands its result back unchanged, leaving short transfers and errors
 * for the core to judge.
 */
#include "state_stream.h"

#include <cstdint>

#include "chunk_stream.h"

namespace tonnerell3::clap_shell {

bool readSettings(const clap_istream_t* stream, core::ParameterValues& values) noexcept {
    // The callback is checked as well, because the lambda calls it unchecked.
    if (stream == nullptr || stream->read == nullptr) return false;
    const auto read = [stream](unsigned char* bytes, std::int64_t size) noexcept -> std::int64_t {
        return stream->read(stream, bytes, std::uint64_t(size));
    };
    return core::readChunk(read, values);
}

bool writeSettings(const clap_ostream_t* stream, const core::ParameterValues& values) noexcept {
    if (stream == nullptr || stream->write == nullptr) return false;
    const auto write = [stream](unsigned char* bytes, std::int64_t size) noexcept -> std::int64_t {
        return stream->write(stream, bytes, std::uint64_t(size));
    };
    return core::writeChunk(write, values);
}

}  // namespace tonnerell3::clap_shell
