#include "display_text.h"

#include <cmath>
#include <cstdio>

namespace tonnerell3::core {

namespace {

// At most cap characters of source, then zeros up to and including
// position cap: exactly cap + 1 bytes.
void copyBounded(char* text, const char* source, std::int32_t cap) {
    std::int32_t i = 0;
    for (; i < cap && source[i] != '\0'; ++i) text[i] = source[i];
    for (; i <= cap; ++i) text[i] = '\0';
}

// Largest text the truncating format builds before the bounded copy.
constexpr std::int32_t kMaxDisplayCap = 32;

// Fallback for values the decimal format cannot show within cap characters.
void formatOutOfRange(double value, char* text, std::int32_t cap) {
    if (std::isnan(value)) {
        copyBounded(text, "nan", cap);
    } else if (std::isinf(value)) {
        copyBounded(text, value < 0 ? "-inf" : "inf", cap);
    } else {
        char buffer[kMaxDisplayCap + 8];
        // Fewer mantissa digits when the sign takes a character.
        std::snprintf(buffer, sizeof buffer, value < 0 ? "%.1e" : "%.2e", value);
        copyBounded(text, buffer, cap);
    }
}

}  // namespace

void formatDisplay(float value, char* text, std::int32_t cap) noexcept {
    if (text == nullptr || cap < 0) return;
    if (cap > kMaxDisplayCap) cap = kMaxDisplayCap;

    double magnitude = static_cast<double>(value);
    char buffer[kMaxDisplayCap + 1];
    std::int32_t length = 0;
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
    std::int32_t digitCount = 0;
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
    const std::int32_t decimals = cap - length;
    double scale = 1.0;  // 10^decimals, exact for every cap used here
    for (std::int32_t i = 0; i < decimals; ++i) scale *= 10.0;
    double x = (magnitude - integerPart) * scale;
    for (std::int32_t i = decimals - 1; i >= 0; --i) {
        const int digit = x == 0 ? 0 : static_cast<int>(std::fmod(std::floor(x), 10.0));
        buffer[length + i] = static_cast<char>('0' + digit);
        x /= 10.0;
    }
    length += decimals;
    buffer[length] = '\0';
    copyBounded(text, buffer, cap);
}

}  // namespace tonnerell3::core
