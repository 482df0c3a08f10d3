// The value a parameter takes from a host's number (a value event or a
// loaded state): the number itself, limited to the parameter's range, or the
// parameter's default for a number that is not finite, so that a NaN or an
// infinity never reaches the audio path from this format.
#pragma once

#include <algorithm>
#include <cmath>

#include "parameter_table.h"

namespace tonnerell3::shells::clap {

// Any thread; allocates nothing.
inline float acceptedValue(const core::ParameterInfo& row, double value) noexcept {
    if (!std::isfinite(value)) return row.defaultValue;
    return static_cast<float>(std::clamp(value, double(row.minValue), double(row.maxValue)));
}

}  // namespace tonnerell3::shells::clap
