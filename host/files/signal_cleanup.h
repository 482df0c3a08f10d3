// Termination signals. Every signal whose default action ends the process
// (and that was not ignored when the tool started) is caught; the handler
// itself removes the unfinished output files and any folder the command
// created, so that nothing is left behind wherever the tool was (rendering,
// measuring, or blocked opening a pipe), then ends the tool: with exit
// status 128 + the signal's number for termination requests (130 for
// Ctrl-C), and by the signal itself for faults (SIGSEGV, SIGBUS, ...).
#pragma once

#include <sys/types.h>

#include <atomic>
#include <csignal>
#include <string>

namespace render {

// Installs the handlers. Main thread, once, before any output is created
// and before any other thread starts.
void watchForSignals();

// Has the handler remove path (a file, or an empty folder when folder is
// true) should a signal end the tool; forget stops that. Any thread; files
// go before folders, later folders before earlier ones.
void removeOnSignal(const std::string& path, bool folder = false);
void forgetOnSignal(const std::string& path);

// Marks the calling thread, while alive, as one that writes outputs beside
// the thread the signal arrives on (the jobs of a batch): the handler first
// stops every such thread, then removes the unfinished files, so that none
// is created again by a thread still at work. Any thread, for its own life
// or shorter.
class OutputThread {
public:
    OutputThread();
    // The same, then takes the signal mask (a thread started while signals
    // were held takes signals only once the handler knows it).
    explicit OutputThread(const sigset_t& mask);
    ~OutputThread();
    OutputThread(const OutputThread&) = delete;
    OutputThread& operator=(const OutputThread&) = delete;

private:
    std::atomic<pid_t>* slot_ = nullptr;  // its entry in the handler's list, if there was room
};

// Tells the handler whether a progress line is on the terminal, so that its
// message starts on a clean line. Async-signal-safe.
void noteProgressLine(bool open) noexcept;

// Holds every caught signal back while alive, in this thread, and keeps the
// handler, whichever thread it runs on, waiting until the region ends: what
// runs meanwhile (creating and registering a temporary file, renaming a
// command's finished files into place) is not cut off halfway. Any thread;
// regions nest. Keep them short: every other thread's held region waits.
class SignalsHeld {
public:
    SignalsHeld();
    ~SignalsHeld();
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

    // The signal mask before.
    const sigset_t& previous() const { return previous_; }

private:
    sigset_t previous_;
};

}  // namespace render
