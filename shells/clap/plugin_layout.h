// What the plug-in offers a host: one stereo audio port each way, and the
// core's parameters with their indices as ids. Every extension checks calls
// against these.
#pragma once

#include <cstdint>

#include <clap/id.h>

#include "parameter_table.h"

namespace tonnerell3::shells::clap {

inline constexpr std::uint32_t kChannels = 2;
// The one port of each direction, and the id of its in-place partner.
inline constexpr std::uint32_t kPortCount = 1;
inline constexpr clap_id kMainPortId = 0;

// Whether id names one of the core's parameters. Any thread.
constexpr bool isParameter(clap_id id) noexcept { return id < clap_id(core::kNumParameters); }

}  // namespace tonnerell3::shells::clap
