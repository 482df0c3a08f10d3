// What the plug-in offers a host: one stereo audio port each way. The
// parameters are the core's, their indices the ids (core::isParameterIndex).
// Every extension checks calls against these.
#pragma once

#include <cstdint>

#include <clap/id.h>

#include "stereo_channels.h"

namespace tonnerell3::clap_shell {

inline constexpr std::uint32_t kChannels = core::kChannels;
// The one port of each direction, and the id of its in-place partner.
inline constexpr std::uint32_t kPortCount = 1;
inline constexpr clap_id kMainPortId = 0;

}  // namespace tonnerell3::clap_shell
