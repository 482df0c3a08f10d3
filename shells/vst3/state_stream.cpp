/*
 * Moves the parameter values between a host stream and the settings chunk, looping because a
 * stream may transfer fewer bytes than asked. Reading gathers the bytes in a local buffer and
 * decodes only when the total is exact; writing encodes first and then sends until all is taken.
 */
#include "state_stream.h"

#include "settings_chunk.h"

namespace tonnerell3::shells::vst3 {

using namespace ::vst3;

tresult readSettings(IBStream* stream, core::ParameterValues& values) noexcept {
    if (stream == nullptr) return kInvalidArgument;
    // One byte more than a chunk tells a long stream from an exact one.
    unsigned char bytes[core::kChunkSize + 1];
    int32 held = 0;
    while (held < int32(sizeof bytes)) {
        int32 got = 0;
        // A failed or empty read just ends the loop; the total decides. With 12 bytes available,
        // the first read gets 12, the second gets none, and 12 passes; a longer stream reaches 13
        // and is refused.
        if (stream->read(bytes + held, int32(sizeof bytes) - held, &got) != kResultOk || got <= 0) break;
        if (got > int32(sizeof bytes) - held) return kResultFalse;  // a stream that claims more than it was asked
        held += got;
    }
    if (held != int32(core::kChunkSize)) return kResultFalse;
    return core::decodeChunk(bytes, core::kChunkSize, values) ? kResultOk : kResultFalse;
}

tresult writeSettings(IBStream* stream, const core::ParameterValues& values) noexcept {
    if (stream == nullptr) return kInvalidArgument;
    unsigned char bytes[core::kChunkSize];
    core::encodeChunk(values, bytes);
    int32 written = 0;
    while (written < int32(core::kChunkSize)) {
        int32 put = 0;
        if (stream->write(bytes + written, int32(core::kChunkSize) - written, &put) != kResultOk || put <= 0 ||
            put > int32(core::kChunkSize) - written)
            return kResultFalse;
        written += put;
    }
    return kResultOk;
}

}  // namespace tonnerell3::shells::vst3
