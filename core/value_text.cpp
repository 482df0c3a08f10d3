/*
 * Formats values through formatDisplay, and reads typed text by trimming it, parsing it and
 * clamping the result.
 */
#include "value_text.h"

#include <cstring>
#include <string_view>

#include "decimal_number.h"
#include "display_text.h"
#include "host_values.h"

namespace tonnerell3::core {

DisplayText displayText(float value) noexcept {
    DisplayText text{};
    // Fills all nine bytes of the array, terminator included.
    formatDisplay(value, text.data(), kDisplayLength);
    return text;
}

bool parseValueText(std::int32_t index, const char* text, double& value) noexcept {
    if (text == nullptr) return false;
    std::string_view number(text, std::strlen(text));
    while (!number.empty() && number.front() == ' ') number.remove_prefix(1);
    while (!number.empty() && number.back() == ' ') number.remove_suffix(1);
    // One plus only: "++5" and "+ 5" still fail in readDecimalNumber.
    if (!number.empty() && number.front() == '+') number.remove_prefix(1);
    double parsed = 0.0;
    if (!readDecimalNumber(number, parsed)) return false;
    // Out-of-range numbers are clamped, not refused: "7" for Treble gives 1.0.
    value = limitToRange(index, parsed);
    return true;
}

}  // namespace tonnerell3::core
