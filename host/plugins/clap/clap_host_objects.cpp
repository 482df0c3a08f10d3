/*
 * Fits the host kit's objects to the tool by giving them its name and its chunk size limit. A
 * failed save becomes a RuntimeError, while a failed load is returned to the caller.
 */
#include "plugins/clap/clap_host_objects.h"

#include "cli/errors.h"
#include "plugins/effect.h"

namespace render {

ToolClapHost::ToolClapHost() : hostkit::ClapHost(kToolName) {}

std::string clapText(const char* text) { return text != nullptr ? text : ""; }

std::vector<unsigned char> savedState(const clap_plugin_t& plugin, const clap_plugin_state_t& state,
                                      const std::string& path) {
    hostkit::ClapOutputStream stream;
    stream.capacity = kLargestChunk;
    const bool saved = state.save(&plugin, &stream.stream);
    // Tested before saved, since a plug-in may report failure because the stream was full, and the
    // size is the more useful message.
    if (stream.overflowed) throw RuntimeError(aboutFile(path, "plug-in's state is " + beyondLargestChunk()));
    if (!saved) throw RuntimeError(aboutFile(path, "CLAP plug-in did not save its state"));
    return stream.bytes;
}

bool loadState(const clap_plugin_t& plugin, const clap_plugin_state_t& state, std::vector<unsigned char> bytes) {
    hostkit::ClapInputStream stream(std::move(bytes));
    return state.load(&plugin, &stream.stream);
}

}  // namespace render
