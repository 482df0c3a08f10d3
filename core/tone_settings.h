// The chain's settings from the table's values: the one place that knows
// which row of the parameter table feeds which setting of the tone chain.
#pragma once

#include <array>

#include "parameter_table.h"
#include "tone_chain.h"

namespace tonnerell3::core {

// One value per table row, in table order.
using TableValues = std::array<float, kNumParameters>;

// The settings of one processing call from values in table order. Any
// thread; allocates nothing.
constexpr dsp::ToneSettings toneSettings(const TableValues& values) noexcept {
    return {values[kInput], values[kTreble], values[kBass]};
}

}  // namespace tonnerell3::core
