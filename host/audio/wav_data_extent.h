// How much audio a RIFF WAVE file really holds when its 32-bit data size
// cannot say: a stream written before its length was known gives the size
// as 0xFFFFFFFF, and a writer that counts past 4 GiB lets the size wrap.
#pragma once

#include <cstdint>
#include <optional>

namespace render {

inline constexpr std::int64_t kWavSizeUnknown = 0xFFFFFFFF;

struct WavDataExtent {
    std::int64_t offset = 0;    // where the data starts in the file
    std::int64_t declared = 0;  // the data chunk's size field
    std::int64_t bytes = 0;     // the data the file really holds
};

// The data chunk of the RIFF WAVE file open at fd (read with pread, its
// position untouched) when the file holds more data than the chunk's size
// field says: to the end of the file after a size of 0xFFFFFFFF, or the
// size plus as many 4 GiB as fit before the end of the file. Nothing for
// every other file, whose size is taken as it stands. Any thread.
std::optional<WavDataExtent> wavDataPastItsSize(int fd);

}  // namespace render
