// Who the CLAP plug-in is: the descriptor hosts list and create it by. The
// id is stored in every host session and preset that uses the plug-in, so it
// never changes.
#pragma once

#include <clap/plugin.h>

namespace tonnerell3::clap_shell {

inline constexpr const char* kPluginId = "com.mossglider.tonnerell3";

// The one descriptor of the module; it lives as long as the module. Any
// thread.
const clap_plugin_descriptor_t& descriptor() noexcept;

}  // namespace tonnerell3::clap_shell
