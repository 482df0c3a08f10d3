// How the tests expect a value from a host to be stored, written
// independently of the plug-in. Every parameter's default is 0.5 and its
// range 0 to 1. A value that is not finite becomes the default whatever its
// source; a finite one follows its source's rule.
#pragma once

#include <cmath>
#include <cstdint>

#include "tone_model.h"

namespace model {

inline constexpr float kDefaultValue = 0.5f;

// VST 2.4 setParameter and LV2 control ports: any finite value as it is.
inline float fromPlainValue(float value) { return std::isfinite(value) ? value : kDefaultValue; }

// A restored chunk or state: limited to 0..1.
inline float fromSavedSettings(float value) {
    if (!std::isfinite(value)) return kDefaultValue;
    return value < 0.0f ? 0.0f : value > 1.0f ? 1.0f : value;
}

// A VST3 normalised value (queue point, setParamNormalized): limited to 0..1
// as a double, then narrowed.
inline float fromNormalizedValue(double value) {
    if (!std::isfinite(value)) return kDefaultValue;
    return static_cast<float>(value < 0.0 ? 0.0 : value > 1.0 ? 1.0 : value);
}

// The setting of parameter index (0 Input, 1 Treble, 2 Bass).
inline float& settingAt(Settings& settings, std::int32_t index) {
    return index == 0 ? settings.input : index == 1 ? settings.treble : settings.bass;
}

}  // namespace model
