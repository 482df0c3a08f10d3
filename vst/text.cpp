#include "text.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace vst {

void boundedCopy(char* destination, const char* source, int32 cap) noexcept {
    if (destination == nullptr || cap < 0) return;
    int32 length = 0;
    if (source != nullptr) {
        while (length < cap && source[length] != '\0') ++length;
        std::memcpy(destination, source, static_cast<std::size_t>(length));
    }
    std::memset(destination + length, 0, static_cast<std::size_t>(cap - length) + 1);
}

namespace {

// Largest text the truncating format builds before the bounded copy.
constexpr int32 kMaxDisplayCap = 32;

// Fallback for values the decimal format cannot show within cap characters.
void formatOutOfRange(double value, char* text, int32 cap) {
    if (std::isnan(value)) {
        boundedCopy(text, "nan", cap);
    } else if (std::isinf(value)) {
        boundedCopy(text, value < 0 ? "-inf" : "inf", cap);
    } else {
        char buffer[kMaxDisplayCap + 8];
        // Fewer mantissa digits when the sign takes a character.
        std::snprintf(buffer, sizeof buffer, value < 0 ? "%.1e" : "%.2e", value);
        boundedCopy(text, buffer, cap);
    }
}

}  // namespace

void float2string(float value, char* text, int32 cap) noexcept {
    if (text == nullptr || cap < 0) return;
    if (cap > kMaxDisplayCap) cap = kMaxDisplayCap;

    double magnitude = static_cast<double>(value);
    char buffer[kMaxDisplayCap + 1];
    int32 length = 0;
    if (!std::isfinite(magnitude)) {
        formatOutOfRange(magnitude, text, cap);
        return;
    }
    if (magnitude < 0) {
        buffer[length++] = '-';
        magnitude = -magnitude;
    }

    // Integer digits, without leading zeros; a single 0 below 1.
    const double integerPart = std::floor(magnitude);
    char digits[kMaxDisplayCap];
    int32 digitCount = 0;
    double rest = integerPart;
    do {
        digits[digitCount++] = static_cast<char>('0' + static_cast<int>(std::fmod(rest, 10.0)));
        rest = std::floor(rest / 10.0);
    } while (rest > 0 && digitCount < kMaxDisplayCap);
    if (rest > 0 || length + digitCount + 1 > cap) {
        formatOutOfRange(static_cast<double>(value), text, cap);
        return;
    }
    while (digitCount > 0) buffer[length++] = digits[--digitCount];
    buffer[length++] = '.';

    // Decimals, truncated: from the last to the first, each the integer part
    // of x modulo 10, with x divided by 10 after each.
    const int32 decimals = cap - length;
    double scale = 1.0;  // 10^decimals, exact for every cap used here
    for (int32 i = 0; i < decimals; ++i) scale *= 10.0;
    double x = (magnitude - integerPart) * scale;
    for (int32 i = decimals - 1; i >= 0; --i) {
        const int digit = x == 0 ? 0 : static_cast<int>(std::fmod(std::floor(x), 10.0));
        buffer[length + i] = static_cast<char>('0' + digit);
        x /= 10.0;
    }
    length += decimals;
    buffer[length] = '\0';
    boundedCopy(text, buffer, cap);
}

}  // namespace vst
