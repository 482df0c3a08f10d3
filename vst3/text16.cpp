/*
 * Fills fixed-size char8 or UTF-16 fields from byte text, truncating to fit, and reads UTF-16 back
 * strictly, failing rather than altering text.
 */
#include "text16.h"

namespace vst3::text_detail {

namespace {

template <typename Unit>
void boundedCopy(const char* text, Unit* out, int32 units) noexcept {
    if (out == nullptr || units <= 0) return;
    int32 i = 0;
    if (text != nullptr) {
        for (; i < units - 1 && text[i] != '\0'; ++i) {
            const auto byte = static_cast<unsigned char>(text[i]);
            out[i] = static_cast<Unit>(byte < 0x80 ? byte : '?');
        }
    }
    for (; i < units; ++i) out[i] = Unit(0);
}

}  // namespace

void copyUnits(const char* text, char16* out, int32 units) noexcept { boundedCopy(text, out, units); }

void copyUnits(const char* text, char8* out, int32 units) noexcept { boundedCopy(text, out, units); }

bool copyAscii(const char16* text, char* out, int32 units) noexcept {
    if (text == nullptr || out == nullptr || units <= 0) return false;
    for (int32 i = 0; i < units; ++i) {
        if (text[i] >= 0x80) return false;
        out[i] = static_cast<char>(text[i]);
        if (text[i] == 0) return true;
    }
    // No zero within units: out is full but unterminated, so callers may use it only after true.
    return false;
}

}  // namespace vst3::text_detail
