// --list: what a plug-in says about itself, as a host sees it.
#pragma once

#include <ostream>

#include "cli/options.h"

namespace render {

// Loads the plug-in (with any preset and settings of options applied) and
// prints its path and what its format tells a host: identity, version,
// class, I/O, chunk or state, parameters with values and display texts,
// and per format its presets, ports or canDo answers; as JSON with
// options.json. Throws RuntimeError.
void runList(const Options& options, std::ostream& out);

}  // namespace render
