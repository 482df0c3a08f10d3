/*
 * Holds each parameter in its own atomic, so threads share them without a lock, though values read
 * together may mix older and newer ones. Host values enter through storeFromHost and set, and
 * snapshot turns the current ones into tone settings.
 */
#include "parameter_values.h"

#include "tone_settings.h"

namespace tonnerell3::core {

namespace {
// Relaxed order is enough because each value stands alone and announces no other data.
constexpr auto kRelaxed = std::memory_order_relaxed;
}

ParameterValues::ParameterValues() noexcept {
    for (const ParameterInfo& row : kParameters) values[static_cast<std::size_t>(row.index)].store(row.defaultValue, kRelaxed);
}

bool ParameterValues::set(std::int32_t index, float value) noexcept {
    if (!isParameterIndex(index)) return false;
    values[static_cast<std::size_t>(index)].store(value, kRelaxed);
    return true;
}

void ParameterValues::copyFrom(const ParameterValues& other) noexcept {
    for (std::size_t i = 0; i < values.size(); ++i) values[i].store(other.values[i].load(kRelaxed), kRelaxed);
}

bool ParameterValues::storeFromHost(std::int32_t index, double value, ValueSource source) noexcept {
    // The index is tested first because acceptedValue looks up the table unchecked. A saved 1.5 is
    // stored as 1.0, a plain 1.5 as it is.
    return isParameterIndex(index) && set(index, acceptedValue(index, value, source));
}

float ParameterValues::get(std::int32_t index) const noexcept {
    return isParameterIndex(index) ? values[static_cast<std::size_t>(index)].load(kRelaxed) : 0.0f;
}

dsp::ToneSettings ParameterValues::snapshot() const noexcept {
    TableValues current{};
    for (std::size_t i = 0; i < current.size(); ++i) current[i] = values[i].load(kRelaxed);
    return toneSettings(current);
}

}  // namespace tonnerell3::core
