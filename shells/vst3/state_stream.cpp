#include "state_stream.h"

#include "chunk_stream.h"

namespace tonnerell3::vst3_shell {

using namespace vst3;

// A read that reports an error or moves nothing ends the stream; a write
// that reports an error fails.
tresult readSettings(IBStream* stream, core::ParameterValues& values) noexcept {
    if (stream == nullptr) return kInvalidArgument;
    const auto read = [stream](unsigned char* bytes, std::int64_t size) noexcept -> std::int64_t {
        int32 got = 0;
        return stream->read(bytes, int32(size), &got) == kResultOk && got > 0 ? got : 0;
    };
    return core::readChunk(read, values) ? kResultOk : kResultFalse;
}

tresult writeSettings(IBStream* stream, const core::ParameterValues& values) noexcept {
    if (stream == nullptr) return kInvalidArgument;
    const auto write = [stream](unsigned char* bytes, std::int64_t size) noexcept -> std::int64_t {
        int32 put = 0;
        return stream->write(bytes, int32(size), &put) == kResultOk ? put : -1;
    };
    return core::writeChunk(write, values) ? kResultOk : kResultFalse;
}

}  // namespace tonnerell3::vst3_shell
