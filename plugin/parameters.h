// The effect's parameters. Indices are part of the binary interface: hosts
// store automation and presets by index, so they never change.
#pragma once

#include <cstdint>

namespace tonnerell3 {

struct ParameterInfo {
    std::int32_t index;
    const char* name;   // at most 8 characters
    const char* label;  // unit text, at most 8 characters
    float defaultValue;
};

enum ParameterIndex : std::int32_t {
    kInput = 0,
    kTreble = 1,
    kBass = 2,
    kNumParameters = 3,
};

inline constexpr ParameterInfo kParameters[kNumParameters] = {
    {kInput, "Input", "", 0.5f},
    {kTreble, "Treble", "", 0.5f},
    {kBass, "Bass", "", 0.5f},
};

}  // namespace tonnerell3
