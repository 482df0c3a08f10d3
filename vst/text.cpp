/*
 * Scans at most cap characters before copying, so a source that fills cap needs no terminator.
 */
#include "text.h"

#include <cstring>

namespace vst {

void boundedCopy(char* destination, const char* source, int32 cap) noexcept {
    if (destination == nullptr || cap < 0) return;
    int32 length = 0;
    if (source != nullptr) {
        while (length < cap && source[length] != '\0') ++length;
        std::memcpy(destination, source, static_cast<std::size_t>(length));
    }
    // Terminator included: cap 8 with "Gain" zeroes five bytes, 4 to 8.
    std::memset(destination + length, 0, static_cast<std::size_t>(cap - length) + 1);
}

}  // namespace vst
