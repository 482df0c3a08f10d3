#include "value_text.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "display_text.h"
#include "host_values.h"
#include "parameter_table.h"
#include "text16.h"

namespace tonnerell3::shells::vst3 {

void displayText(float value, ::vst3::char16* string) noexcept {
    char text[core::kMaxNameLength + 1];
    core::formatDisplay(value, text, core::kMaxNameLength);
    ::vst3::copyToString128(text, string);
}

bool parseValue(::vst3::int32 index, const ::vst3::char16* string, double& value) noexcept {
    char text[std::extent_v<::vst3::String128>];
    if (!::vst3::copyToAscii(string, text)) return false;
    const char* first = text;
    const char* last = text + std::strlen(text);
    while (first < last && *first == ' ') ++first;
    while (last > first && last[-1] == ' ') --last;
    if (first < last && *first == '+') ++first;  // from_chars takes no plus sign
    double parsed = 0.0;
    const auto [end, error] = std::from_chars(first, last, parsed, std::chars_format::general);
    if (error != std::errc() || end != last || !std::isfinite(parsed)) return false;
    value = core::limitToRange(index, parsed);
    return true;
}

}  // namespace tonnerell3::shells::vst3
