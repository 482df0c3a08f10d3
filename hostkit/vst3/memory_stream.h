// A host's IBStream over bytes in memory, for getState and setState. Its
// fault switches (all off by default) give the faults host streams show:
// short reads and writes, refusals, and a size limit.
#pragma once

#include <cstdint>
#include <vector>

#include "bstream.h"
#include "host_object.h"

namespace hostkit {

class MemoryStream final : public HostObject<vst3::IBStream> {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::vector<unsigned char> content) : bytes(std::move(content)) {}

    vst3::tresult VST3_CALL read(void* buffer, vst3::int32 numBytes, vst3::int32* numBytesRead) override;
    vst3::tresult VST3_CALL write(void* buffer, vst3::int32 numBytes, vst3::int32* numBytesWritten) override;
    vst3::tresult VST3_CALL seek(vst3::int64 pos, vst3::int32 mode, vst3::int64* result) override;
    vst3::tresult VST3_CALL tell(vst3::int64* pos) override;

    std::vector<unsigned char> bytes;
    std::size_t position = 0;
    std::size_t largestTransfer = SIZE_MAX;  // bytes moved per call at most
    bool refuse = false;                    // every read and write answers kResultFalse
    std::size_t capacity = SIZE_MAX;        // a write past it answers kOutOfMemory
    bool overflowed = false;                // a write was refused for the capacity
    int calls = 0;                          // reads and writes asked for
};

}  // namespace hostkit
