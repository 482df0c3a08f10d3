// The plug-in factory: one descriptor, one kind of instance.
#pragma once

#include <clap/plugin-factory.h>

namespace tonnerell3::clap_shell {

// The module's factory; it lives as long as the module. Any thread.
const clap_plugin_factory_t& factory() noexcept;

}  // namespace tonnerell3::clap_shell
