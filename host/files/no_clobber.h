// --no-clobber: a command that would replace an existing file is refused
// before any work, as ffmpeg -n and cp -n keep what is there.
#pragma once

#include "cli/options.h"

namespace render {

// With options.noClobber, throws UsageError naming the first file the
// command would write that exists already (OUTPUT, a batch's outputs, the
// side outputs; standard output, a device and a pipe are written to, not
// replaced). Reads nothing but the files' kinds; any thread.
void refuseExistingOutputs(const Options& options);

}  // namespace render
