// The settings chunk through a host's stream, which may hand over or take
// the bytes in pieces: exactly one chunk, so that settings saved through
// one format restore through any other. Each shell only adapts its
// stream's call to the one transfer these take.
#pragma once

#include <cstdint>

#include "parameter_values.h"
#include "settings_chunk.h"

namespace tonnerell3::core {

// A transfer is a call move(bytes, size) that moves at most size bytes to
// or from bytes and answers how many it moved: 0 when the stream has no
// more, below 0 when it fails.

// Restores the values from a stream holding exactly one chunk, read in as
// many pieces as it hands over; each value is stored as saved settings
// (decodeChunk). A short or long stream, a failing read or one that claims
// more than it was asked for changes nothing and answers false. Main
// thread; allocates nothing.
template <typename Read>
bool readChunk(Read&& read, ParameterValues& values) noexcept {
    // One byte more than a chunk tells a long stream from an exact one.
    unsigned char bytes[kChunkSize + 1];
    std::int64_t held = 0;
    while (held < std::int64_t(sizeof bytes)) {
        const std::int64_t asked = std::int64_t(sizeof bytes) - held;
        const std::int64_t got = read(bytes + held, asked);
        if (got == 0) break;
        if (got < 0 || got > asked) return false;
        held += got;
    }
    return held == std::int64_t(kChunkSize) && decodeChunk(bytes, kChunkSize, values);
}

// Writes the current values as one chunk, in as many pieces as the stream
// takes; false when a write fails, takes nothing or claims more than it was
// given. Main thread; allocates nothing.
template <typename Write>
bool writeChunk(Write&& write, const ParameterValues& values) noexcept {
    unsigned char bytes[kChunkSize];
    encodeChunk(values, bytes);
    std::int64_t written = 0;
    while (written < std::int64_t(kChunkSize)) {
        const std::int64_t offered = std::int64_t(kChunkSize) - written;
        const std::int64_t put = write(bytes + written, offered);
        if (put <= 0 || put > offered) return false;
        written += put;
    }
    return true;
}

}  // namespace tonnerell3::core
