// Rendering one sound file through the effect into another.
#pragma once

#include <string>

#include "cli/options.h"
#include "files/safe_output.h"

namespace render {

// Renders options.inputPath into options.outputPath (and saves the chunk
// when asked) as files of outputs, left for the caller to commit, with the
// first entry of options.settings. Returns the warnings to show once the
// files are in place (clipped or non-finite samples, a short input), one
// line each. Throws UsageError when the output is the input without
// overwrite, RuntimeError for everything that fails while running.
std::string renderInto(const Options& options, OutputSet& outputs);

// The whole render command: renderInto, commit, then the warnings on stderr.
void renderFile(const Options& options);

}  // namespace render
