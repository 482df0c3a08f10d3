#include "host_values.h"

#include <cmath>
#include <limits>

#include "parameter_table.h"

namespace tonnerell3::core {

double limitToRange(std::int32_t index, double value) noexcept {
    const ParameterInfo& row = kParameters[static_cast<std::size_t>(index)];
    // Comparisons are false for a NaN, which therefore passes unchanged.
    if (value < static_cast<double>(row.minValue)) return static_cast<double>(row.minValue);
    if (value > static_cast<double>(row.maxValue)) return static_cast<double>(row.maxValue);
    return value;
}

float acceptedValue(std::int32_t index, double value, ValueSource source) noexcept {
    // Limited before narrowing, so that a huge finite double lands on the
    // range's end; a plain value beyond a float's range would turn infinite.
    if (std::isfinite(value) && source != ValueSource::kPlainValue) value = limitToRange(index, value);
    if (!std::isfinite(value) || std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()))
        return kParameters[static_cast<std::size_t>(index)].defaultValue;
    return static_cast<float>(value);
}

}  // namespace tonnerell3::core
