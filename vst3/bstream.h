// IBStream: the host's byte stream for saved states.
#pragma once

#include "funknown.h"

namespace vst3 {

class IBStream : public FUnknown {
public:
    static constexpr UidWords iidWords{0xC3BF6EA2, 0x30994752, 0x9B6BF990, 0x1EE33E9B};
    static constexpr Uid iid = platformUid(iidWords);

    enum IStreamSeekMode : int32 { kIBSeekSet = 0, kIBSeekCur = 1, kIBSeekEnd = 2 };

    // Reads up to numBytes into buffer; the count read goes to *numBytesRead
    // when it is not null.
    virtual tresult VST3_CALL read(void* buffer, int32 numBytes, int32* numBytesRead) = 0;
    // Writes numBytes from buffer; the count written goes to *numBytesWritten.
    virtual tresult VST3_CALL write(void* buffer, int32 numBytes, int32* numBytesWritten) = 0;
    // Moves to pos relative to mode; the new position goes to *result.
    virtual tresult VST3_CALL seek(int64 pos, int32 mode, int64* result) = 0;
    // The current position.
    virtual tresult VST3_CALL tell(int64* pos) = 0;

protected:
    ~IBStream() = default;
};

}  // namespace vst3
