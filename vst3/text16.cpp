#include "text16.h"

namespace vst3 {

namespace {

template <typename Unit>
void boundedCopy(const char* text, Unit* out, int32 cap) noexcept {
    if (out == nullptr || cap <= 0) return;
    int32 i = 0;
    if (text != nullptr) {
        for (; i < cap - 1 && text[i] != '\0'; ++i) {
            const auto byte = static_cast<unsigned char>(text[i]);
            out[i] = static_cast<Unit>(byte < 0x80 ? byte : '?');
        }
    }
    for (; i < cap; ++i) out[i] = Unit(0);
}

}  // namespace

void copyToString16(const char* text, char16* out, int32 cap) noexcept { boundedCopy(text, out, cap); }

void copyToString8(const char* text, char8* out, int32 cap) noexcept { boundedCopy(text, out, cap); }

bool copyToAscii(const char16* text, char* out, int32 cap) noexcept {
    if (text == nullptr || out == nullptr || cap <= 0) return false;
    for (int32 i = 0; i < cap; ++i) {
        if (text[i] >= 0x80) return false;
        out[i] = static_cast<char>(text[i]);
        if (text[i] == 0) return true;
    }
    return false;
}

}  // namespace vst3
