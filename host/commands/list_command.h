// --list: what a plug-in says about itself, as a host sees it.
#pragma once

#include <ostream>

#include "cli/options.h"

namespace render {

// Loads the plug-in (with any preset and settings of options applied) and
// prints its identity, version, category, flags, I/O, parameters with
// names, values and display texts, and its canDo answers for the common
// host capability texts. Throws RuntimeError.
void runList(const Options& options, std::ostream& out);

}  // namespace render
