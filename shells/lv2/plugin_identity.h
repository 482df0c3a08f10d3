// The plug-in's name in the LV2 world. The URI is what sessions and presets
// refer to, so it never changes.
#pragma once

namespace tonnerell3::lv2_shell {

inline constexpr const char* kPluginUri = "urn:mossglider:tonnerell3";

}  // namespace tonnerell3::lv2_shell
