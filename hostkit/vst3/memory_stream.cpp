/*
 * Reads, writes and seeks over one byte vector, with a single position shared by both directions,
 * so a reader must seek back after writing. Read and write zero the caller's count first, then
 * obey the refusal switch, then check the arguments. They may move fewer bytes than asked and
 * still answer kResultOk, so the count tells the progress, not the result.
 */
#include "memory_stream.h"

#include <algorithm>
#include <cstring>

namespace hostkit {

using namespace vst3;

tresult MemoryStream::read(void* buffer, int32 numBytes, int32* numBytesRead) {
    ++calls;
    if (numBytesRead != nullptr) *numBytesRead = 0;
    if (refuse) return kResultFalse;
    if (numBytes < 0 || (buffer == nullptr && numBytes > 0)) return kInvalidArgument;
    // A seek may leave the position past the end; the min keeps the unsigned subtraction from
    // wrapping. With 12 bytes and position 20 it gives 12 - 12 = 0.
    const std::size_t available = bytes.size() - std::min(position, bytes.size());
    const std::size_t count = std::min({std::size_t(numBytes), available, largestTransfer});
    if (count > 0) std::memcpy(buffer, bytes.data() + position, count);
    position += count;
    if (numBytesRead != nullptr) *numBytesRead = int32(count);
    return kResultOk;
}

tresult MemoryStream::write(void* buffer, int32 numBytes, int32* numBytesWritten) {
    ++calls;
    if (numBytesWritten != nullptr) *numBytesWritten = 0;
    if (refuse) return kResultFalse;
    if (numBytes < 0 || (buffer == nullptr && numBytes > 0)) return kInvalidArgument;
    const std::size_t count = std::min(std::size_t(numBytes), largestTransfer);
    // Written as a subtraction because position + count could wrap. With capacity 10, position 8
    // and count 3, 8 > 7 refuses the whole write.
    if (count > capacity || position > capacity - count) {
        overflowed = true;
        return kOutOfMemory;
    }
    // Only grows, so overwriting the middle keeps the tail; a gap left by a seek becomes zeros.
    if (bytes.size() < position + count) bytes.resize(position + count);
    if (count > 0) std::memcpy(bytes.data() + position, buffer, count);
    position += count;
    if (numBytesWritten != nullptr) *numBytesWritten = int32(count);
    return kResultOk;
}

tresult MemoryStream::seek(int64 pos, int32 mode, int64* result) {
    int64 base = 0;
    if (mode == kIBSeekCur) base = int64(position);
    else if (mode == kIBSeekEnd) base = int64(bytes.size());
    else if (mode != kIBSeekSet) return kInvalidArgument;
    if (base + pos < 0) return kInvalidArgument;
    position = std::size_t(base + pos);
    if (result != nullptr) *result = int64(position);
    return kResultOk;
}

tresult MemoryStream::tell(int64* pos) {
    if (pos == nullptr) return kInvalidArgument;
    *pos = int64(position);
    return kResultOk;
}

}  // namespace hostkit
