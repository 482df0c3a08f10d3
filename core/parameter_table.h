// The effect's parameters, declared once. Every plug-in format's description
// (VST 2.4 names and labels, LV2 ports, VST3 parameter info) is made from
// this table. Indices and symbols are part of stored sessions and presets:
// hosts keep automation by index and LV2 hosts keep values by symbol, so
// neither ever changes.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <string_view>
#include <utility>

namespace tonnerell3::core {

struct ParameterInfo {
    std::int32_t index;
    const char* name;    // shown to the user, at most kMaxNameLength characters
    const char* symbol;  // a C identifier, for formats that address by name
    const char* label;   // unit text, at most kMaxNameLength characters
    float defaultValue;
    float minValue;
    float maxValue;
};

enum ParameterIndex : std::int32_t {
    kInput = 0,
    kTreble = 1,
    kBass = 2,
    kNumParameters = 3,
};

// The longest name and label every format can show (VST 2.4's limit).
inline constexpr std::size_t kMaxNameLength = 8;

inline constexpr std::array<ParameterInfo, kNumParameters> kParameters{{
    {kInput, "Input", "input", "", 0.5f, 0.0f, 1.0f},
    {kTreble, "Treble", "treble", "", 0.5f, 0.0f, 1.0f},
    {kBass, "Bass", "bass", "", 0.5f, 0.0f, 1.0f},
}};

// True for the indices of the table, given in any integer type (a
// format's unsigned parameter ids too). Any thread.
template <std::integral Index>
constexpr bool isParameterIndex(Index index) noexcept {
    return std::cmp_greater_equal(index, 0) && std::cmp_less(index, std::int32_t(kNumParameters));
}

namespace table_checks {
constexpr bool rowsInOrder() {
    for (std::size_t i = 0; i < kParameters.size(); ++i)
        if (kParameters[i].index != static_cast<std::int32_t>(i)) return false;
    return true;
}
constexpr bool textsFit() {
    for (const ParameterInfo& row : kParameters)
        if (std::string_view(row.name).size() > kMaxNameLength || std::string_view(row.label).size() > kMaxNameLength)
            return false;
    return true;
}
constexpr bool defaultsInRange() {
    for (const ParameterInfo& row : kParameters)
        if (!(row.minValue <= row.defaultValue && row.defaultValue <= row.maxValue)) return false;
    return true;
}
}  // namespace table_checks

static_assert(table_checks::rowsInOrder(), "each row's index is its position in the table");
static_assert(table_checks::textsFit(), "names and labels fit the 8-character texts");
static_assert(table_checks::defaultsInRange(), "each default lies within its range");

}  // namespace tonnerell3::core
