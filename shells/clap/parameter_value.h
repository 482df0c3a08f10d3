// The value a parameter takes from a host's number (a value event or a
// loaded state): the number itself, limited to the parameter's range, or the
// parameter's default for a number that is not finite, so that a NaN or an
// infinity never reaches the audio path from this format.
#pragma once

#include <cmath>

#include "parameter_table.h"

namespace tonnerell3::shells::clap {

// Any thread; allocates nothing.
// Within the range a value stays as it is, a negative zero included.
inline float acceptedValue(const core::ParameterInfo& row, double value) noexcept {
    if (!std::isfinite(value)) return row.defaultValue;
    if (value < double(row.minValue)) return row.minValue;
    if (value > double(row.maxValue)) return row.maxValue;
    return static_cast<float>(value);
}

}  // namespace tonnerell3::shells::clap
