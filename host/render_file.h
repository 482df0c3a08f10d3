// Rendering one sound file through the effect into another.
#pragma once

#include "options.h"

namespace render {

// Renders options.inputPath into options.outputPath with the first entry of
// options.settings, and saves the chunk when asked. The output appears only
// when complete. Throws UsageError when the output is the input without
// overwrite, RuntimeError for everything that fails while running.
void renderFile(const Options& options);

}  // namespace render
