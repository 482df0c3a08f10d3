/*
 * Walks the chunks of a RIFF WAVE file up to its first data chunk and compares that chunk's size
 * field with what the file holds from there on. The file's length caps the walk, and a result
 * comes back only when the field falls short.
 */
#include "audio/wav_data_extent.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace render {
namespace {

constexpr std::int64_t kWrap = std::int64_t{1} << 32;
// A header with more chunks before its data is no WAV file worth a look.
constexpr int kMostChunksBeforeData = 1024;

bool readAt(int fd, std::int64_t offset, unsigned char* into, std::size_t size) {
    return ::pread(fd, into, size, static_cast<off_t>(offset)) == static_cast<ssize_t>(size);
}

// Each byte is widened to 64 bits before its shift, so a top byte of 0x80 or more cannot turn the
// size negative.
std::int64_t littleEndian32(const unsigned char* bytes) {
    return std::int64_t{bytes[0]} | std::int64_t{bytes[1]} << 8 | std::int64_t{bytes[2]} << 16 |
           std::int64_t{bytes[3]} << 24;
}

}  // namespace

std::optional<WavDataExtent> wavDataPastItsSize(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    const std::int64_t fileSize = status.st_size;
    unsigned char header[12];
    if (!readAt(fd, 0, header, sizeof header) || std::memcmp(header, "RIFF", 4) != 0 ||
        std::memcmp(header + 8, "WAVE", 4) != 0)
        return std::nullopt;
    std::int64_t at = sizeof header;
    for (int chunk = 0; chunk < kMostChunksBeforeData && at + 8 <= fileSize; ++chunk) {
        unsigned char head[8];
        if (!readAt(fd, at, head, sizeof head)) return std::nullopt;
        const std::int64_t size = littleEndian32(head + 4);
        if (std::memcmp(head, "data", 4) != 0) {
            at += 8 + size + (size & 1);  // chunks are padded to even sizes
            continue;
        }
        WavDataExtent extent{at + 8, size, 0};
        const std::int64_t available = fileSize - extent.offset;
        if (size == kWavSizeUnknown && available > size)
            extent.bytes = available;
        else if (available - size >= kWrap)
            extent.bytes = size + (available - size) / kWrap * kWrap;
        else
            return std::nullopt;
        return extent;
    }
    return std::nullopt;
}

}  // namespace render
