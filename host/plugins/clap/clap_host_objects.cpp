/*
 * Names the host record after the tool and turns null texts into empty ones.
 */
#include "plugins/clap/clap_host_objects.h"

#include "cli/errors.h"

namespace render {

ToolClapHost::ToolClapHost() : hostkit::ClapHost(kToolName) {}

std::string clapText(const char* text) { return text != nullptr ? text : ""; }

}  // namespace render
