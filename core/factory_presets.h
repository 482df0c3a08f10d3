// The factory presets every format ships (the LV2 bundle's presets, the
// VST 2.4 and VST3 preset files): the settings the demo renders.
#pragma once

#include <array>

#include "parameter_table.h"

namespace tonnerell3::core {

struct FactoryPreset {
    const char* symbol;  // a lower-case identifier, for formats that address presets by name
    const char* label;   // shown to the user, and the preset files' names
    std::array<float, kNumParameters> values;  // in table order
};

inline constexpr std::array<FactoryPreset, 3> kFactoryPresets{{
    {"default", "Default", {0.5f, 0.5f, 0.5f}},
    {"bright", "Bright", {0.5f, 0.8f, 0.5f}},
    {"warm", "Warm", {0.5f, 0.5f, 0.8f}},
}};

}  // namespace tonnerell3::core
