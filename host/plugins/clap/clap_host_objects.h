// The objects the tool hands to a CLAP plug-in, made from the host kit's:
// its host record, named after the tool, and the streams of the state
// extension, which hold no more than the largest chunk the tool takes.
#pragma once

#include <string>
#include <vector>

#include <clap/ext/state.h>
#include <clap/plugin.h>

#include "host_objects.h"

namespace render {

// The host record given to create_plugin: the tool's name; it offers no
// extension.
class ToolClapHost : public hostkit::ClapHost {
public:
    ToolClapHost();
};

// A text field of the plug-in's (descriptor, port or parameter): "" for null.
std::string clapText(const char* text);

// The state the plug-in saves. Throws RuntimeError naming path when save
// fails or writes more than kLargestChunk bytes.
std::vector<unsigned char> savedState(const clap_plugin_t& plugin, const clap_plugin_state_t& state,
                                      const std::string& path);

// Whether the plug-in loads bytes as its state.
bool loadState(const clap_plugin_t& plugin, const clap_plugin_state_t& state, std::vector<unsigned char> bytes);

}  // namespace render
