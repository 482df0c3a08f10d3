// What the one class offers a host: one stereo audio bus each way, and the
// core's parameters with their indices as ids. The component, processor and
// controller roles all check calls against these.
#pragma once

#include "component.h"
#include "edit_controller.h"
#include "parameter_table.h"

namespace tonnerell3::shells::vst3 {

inline constexpr ::vst3::int32 kChannels = 2;

// Whether dir and index name the one bus of a direction. Any thread.
constexpr bool isMainBus(::vst3::BusDirection dir, ::vst3::int32 index) noexcept {
    return (dir == ::vst3::kInput || dir == ::vst3::kOutput) && index == 0;
}

// Whether id names one of the core's parameters. Any thread.
constexpr bool isParameter(::vst3::ParamID id) noexcept { return id < ::vst3::ParamID(core::kNumParameters); }

}  // namespace tonnerell3::shells::vst3
