// What the one class offers a host: one stereo audio bus each way. The
// parameters are the core's, their indices the ids (core::isParameterIndex).
// The component, processor and controller roles all check calls against
// these.
#pragma once

#include "component.h"
#include "edit_controller.h"
#include "stereo_channels.h"

namespace tonnerell3::vst3_shell {

inline constexpr vst3::int32 kChannels = core::kChannels;

// Whether dir and index name the one bus of a direction. Any thread.
constexpr bool isMainBus(vst3::BusDirection dir, vst3::int32 index) noexcept {
    return (dir == vst3::kInput || dir == vst3::kOutput) && index == 0;
}

}  // namespace tonnerell3::vst3_shell
