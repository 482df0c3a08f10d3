// Who the VST 2.4 plug-in is to hosts: its unique id and vendor version.
// Hosts and stored projects and presets compare against both, so neither
// ever changes.
#pragma once

#include "aeffect.h"

namespace tonnerell3::vst2_shell {

inline constexpr vst::int32 kUniqueId = vst::fourCharCode("tnlc");
inline constexpr vst::int32 kVendorVersion = 1000;

}  // namespace tonnerell3::vst2_shell
