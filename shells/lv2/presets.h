// The presets shipped in the bundle: the settings the demo renders.
#pragma once

#include <array>

#include "parameter_table.h"

namespace tonnerell3::shells::lv2 {

struct PresetInfo {
    const char* uriSuffix;  // appended to the plug-in URI
    const char* label;
    std::array<float, core::kNumParameters> values;  // in table order
};

inline constexpr std::array<PresetInfo, 3> kPresets{{
    {":preset:default", "Default", {0.5f, 0.5f, 0.5f}},
    {":preset:bright", "Bright", {0.5f, 0.8f, 0.5f}},
    {":preset:warm", "Warm", {0.5f, 0.5f, 0.8f}},
}};

}  // namespace tonnerell3::shells::lv2
