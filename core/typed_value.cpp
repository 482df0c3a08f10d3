/*
 * Trims the text, parses it in place, and writes value only once all that remains has proved to be
 * one finite number.
 */
#include "typed_value.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace tonnerell3::core {

bool parseTypedNumber(const char* text, double& value) noexcept {
    const char* first = text;
    const char* last = text + std::strlen(text);
    while (first < last && *first == ' ') ++first;
    while (last > first && last[-1] == ' ') --last;
    if (first < last && *first == '+') ++first;  // from_chars takes no plus sign
    double parsed = 0.0;
    const auto [end, error] = std::from_chars(first, last, parsed, std::chars_format::general);
    // "12 dB" stops at the space, so end falls short of last; "inf" parses, and only isfinite
    // refuses it.
    if (error != std::errc() || end != last || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

}  // namespace tonnerell3::core
