#include "value_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "display_text.h"
#include "parameter_table.h"

namespace tonnerell3::shells::clap {

bool displayText(float value, char* display, std::uint32_t size) noexcept {
    if (display == nullptr || size == 0) return false;
    char text[core::kMaxNameLength + 1];
    core::formatDisplay(value, text, core::kMaxNameLength);
    const std::size_t length = std::min<std::size_t>(std::strlen(text), size - 1);
    std::memcpy(display, text, length);
    display[length] = '\0';
    return true;
}

bool parseValue(const char* text, double& value) noexcept {
    if (text == nullptr) return false;
    const char* first = text;
    const char* last = text + std::strlen(text);
    while (first < last && *first == ' ') ++first;
    while (last > first && last[-1] == ' ') --last;
    if (first < last && *first == '+') ++first;  // from_chars takes no plus sign
    double parsed = 0.0;
    const auto [end, error] = std::from_chars(first, last, parsed, std::chars_format::general);
    if (error != std::errc() || end != last || !std::isfinite(parsed)) return false;
    value = std::clamp(parsed, 0.0, 1.0);
    return true;
}

}  // namespace tonnerell3::shells::clap
