/*
 * Converts parameter values to UTF-16 text and back by way of a char buffer on the stack, so
 * neither direction needs the heap here.
 */
#include "value_text.h"

#include <type_traits>

#include "display_text.h"
#include "host_values.h"
#include "parameter_table.h"
#include "text16.h"
#include "typed_value.h"

namespace tonnerell3::shells::vst3 {

void displayText(float value, ::vst3::char16* string) noexcept {
    char text[core::kMaxNameLength + 1];
    core::formatDisplay(value, text, core::kMaxNameLength);
    ::vst3::copyToString128(text, string);
}

bool parseValue(::vst3::int32 index, const ::vst3::char16* string, double& value) noexcept {
    char text[std::extent_v<::vst3::String128>];
    if (!::vst3::copyToAscii(string, text)) return false;
    double parsed = 0.0;
    if (!core::parseTypedNumber(text, parsed)) return false;
    // Reached after both conversions succeed, so a failure leaves value as the caller had it; a
    // number outside the range is limited, not refused.
    value = core::limitToRange(index, parsed);
    return true;
}

}  // namespace tonnerell3::shells::vst3
