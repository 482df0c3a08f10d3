// The bundle's Turtle files, written from the core's parameter table,
// identity and factory presets and from this shell's port layout, so the
// description hosts read cannot drift from the code. Build time only.
#pragma once

#include <string>

namespace tonnerell3::lv2_shell {

// manifest.ttl: the plug-in, its shared object binaryName, and the presets.
std::string manifestDocument(const std::string& binaryName);
// The plug-in's description: identity, class, features and ports.
std::string pluginDocument();
// The presets with their control values by symbol.
std::string presetsDocument();

// File names of the two descriptions inside the bundle.
inline constexpr const char* kPluginDocumentName = "Tonnerell3.ttl";
inline constexpr const char* kPresetsDocumentName = "presets.ttl";

}  // namespace tonnerell3::lv2_shell
