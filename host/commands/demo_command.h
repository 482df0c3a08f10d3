// --demo: a short demo signal rendered at three settings, with their
// response plot, all in one folder.
#pragma once

#include <ostream>

#include "cli/options.h"

namespace render {

// Writes demo-input.wav, demo-default.wav, demo-bright.wav, demo-warm.wav,
// response.svg and response.csv into options.demoFolder (created when
// missing), all or none of them, and lists them on out. Throws UsageError
// when a file of those names is there already and options.overwrite is
// off, RuntimeError for failures while running.
void runDemo(const Options& options, std::ostream& out);

}  // namespace render
