/*
 * Converts between values and text by handing formatting, parsing and range limiting to the core,
 * adding only null checks and buffer fitting.
 */
#include "value_text.h"

#include <algorithm>
#include <cstring>

#include "display_text.h"
#include "host_values.h"
#include "parameter_table.h"
#include "typed_value.h"

namespace tonnerell3::shells::clap {

bool displayText(float value, char* display, std::uint32_t size) noexcept {
    if (display == nullptr || size == 0) return false;
    char text[core::kMaxNameLength + 1];
    core::formatDisplay(value, text, core::kMaxNameLength);
    // One byte stays reserved for the zero: eight characters with size 4 are cut to three, and
    // size 1 gives an empty string.
    const std::size_t length = std::min<std::size_t>(std::strlen(text), size - 1);
    std::memcpy(display, text, length);
    display[length] = '\0';
    return true;
}

bool parseValue(std::int32_t index, const char* text, double& value) noexcept {
    if (text == nullptr) return false;
    double parsed = 0.0;
    if (!core::parseTypedNumber(text, parsed)) return false;
    value = core::limitToRange(index, parsed);
    return true;
}

}  // namespace tonnerell3::shells::clap
