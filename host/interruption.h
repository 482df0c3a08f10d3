// Ctrl-C and termination requests during a render: noted by a signal
// handler and acted on between blocks, so that temporary files are removed
// on the way out instead of being left behind.
#pragma once

namespace render {

// Installs the handlers for SIGINT and SIGTERM.
void watchForInterruption();
// Throws RuntimeError("interrupted") once a request has arrived.
void stopIfInterrupted();

}  // namespace render
