// How a value a host hands over becomes the stored parameter value, the
// same for every plug-in format. A value that is not finite (NaN, +inf,
// -inf) becomes the parameter's default whatever its source: a corrupt
// preset or a faulty host must never pin the output at a loud constant.
// Finite values follow their source's rule.
#pragma once

#include <cstdint>

namespace tonnerell3::core {

enum class ValueSource : std::uint8_t {
    // VST 2.4 setParameter and LV2 control ports: used as they are, even
    // outside the table's range (hosts rely on that).
    kPlainValue,
    // A restored settings chunk or saved state (every format): limited to
    // the table's range.
    kSavedSettings,
    // A normalised value (VST3 queue points and setParamNormalized, CLAP
    // events): limited to the table's range, which these formats define as
    // the only one.
    kNormalizedValue,
};

// value limited to the range of the parameter at index (its minValue and
// maxValue); a NaN stays NaN. index must be a parameter index. Any thread.
double limitToRange(std::int32_t index, double value) noexcept;

// The value to store or use for value from source at index: the default
// when value is not finite (or, as a plain value, beyond a float's range),
// otherwise value under source's rule, as a float.
// index must be a parameter index. Any thread; allocates nothing.
float acceptedValue(std::int32_t index, double value, ValueSource source) noexcept;

}  // namespace tonnerell3::core
