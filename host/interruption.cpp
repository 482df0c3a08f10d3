/*
 * A signal only sets a flag; the exception rises later from ordinary code, since throwing out of a
 * signal handler is not allowed.
 */
#include "interruption.h"

#include <csignal>

#include "errors.h"

namespace render {
namespace {

volatile std::sig_atomic_t interruptRequested = 0;

extern "C" void noteInterruption(int) { interruptRequested = 1; }

}  // namespace

void watchForInterruption() {
    std::signal(SIGINT, noteInterruption);
    std::signal(SIGTERM, noteInterruption);
}

void stopIfInterrupted() {
    if (interruptRequested != 0) throw RuntimeError("interrupted");
}

}  // namespace render
