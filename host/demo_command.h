// --demo: a short demo signal rendered at three settings, with their
// response plot, all in one folder.
#pragma once

#include <ostream>

#include "options.h"

namespace render {

// Writes demo-input.wav, demo-default.wav, demo-bright.wav, demo-warm.wav,
// response.svg and response.csv into options.demoFolder (created when
// missing) and lists them on out. Throws RuntimeError.
void runDemo(const Options& options, std::ostream& out);

}  // namespace render
