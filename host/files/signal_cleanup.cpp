#include "files/signal_cleanup.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "cli/errors.h"

namespace render {
namespace {

struct Removal {
    std::string path;
    bool folder;
};

// Changed only while every caught signal is held, so the handler always
// sees it whole; the handler only reads it. Never destroyed, so that a
// signal during the exit still finds it.
std::vector<Removal>& removals = *new std::vector<Removal>();
sigset_t caughtSignals;
volatile std::sig_atomic_t progressLineOpen = 0;

struct Caught {
    int number;
    const char* name;
    bool fault;  // raised by the faulting instruction: the tool dies of it after cleaning up
};

const Caught kCaught[] = {
    {SIGHUP, "SIGHUP", false},   {SIGINT, "SIGINT", false},       {SIGQUIT, "SIGQUIT", false},
    {SIGTERM, "SIGTERM", false}, {SIGPIPE, "SIGPIPE", false},     {SIGALRM, "SIGALRM", false},
    {SIGUSR1, "SIGUSR1", false}, {SIGUSR2, "SIGUSR2", false},     {SIGXCPU, "SIGXCPU", false},
    {SIGXFSZ, "SIGXFSZ", false}, {SIGVTALRM, "SIGVTALRM", false}, {SIGPROF, "SIGPROF", false},
    {SIGPOLL, "SIGPOLL", false}, {SIGSTKFLT, "SIGSTKFLT", false}, {SIGPWR, "SIGPWR", false},
    {SIGSEGV, "SIGSEGV", true},  {SIGBUS, "SIGBUS", true},        {SIGFPE, "SIGFPE", true},
    {SIGILL, "SIGILL", true},    {SIGABRT, "SIGABRT", true},      {SIGTRAP, "SIGTRAP", true},
    {SIGSYS, "SIGSYS", true},
};

void say(const char* text) noexcept {
    const ssize_t ignored = ::write(STDERR_FILENO, text, std::strlen(text));
    (void)ignored;
}

void removeAll() noexcept {
    for (const Removal& removal : removals)
        if (!removal.folder) ::unlink(removal.path.c_str());
    for (auto it = removals.rbegin(); it != removals.rend(); ++it)
        if (it->folder) ::rmdir(it->path.c_str());
}

extern "C" void endOnSignal(int number) {
    removeAll();
    const Caught* caught = nullptr;
    for (const Caught& c : kCaught)
        if (c.number == number) caught = &c;
    // A closed pipe is how a reader says it has seen enough: no message.
    if (number != SIGPIPE) {
        if (progressLineOpen != 0) say("\r\033[K");
        say(kToolName);
        say(": stopped by ");
        say(caught != nullptr ? caught->name : "a real-time signal");
        say("; unfinished output removed\n");
    }
    if (caught != nullptr && caught->fault) {
        // Dies of the signal once the handler returns (it is held until then).
        std::signal(number, SIG_DFL);
        std::raise(number);
        return;
    }
    ::_exit(128 + number);
}

void catchSignal(int number) {
    struct sigaction current {};
    if (::sigaction(number, nullptr, &current) != 0) return;
    // Ignored signals stay ignored (nohup, background jobs, a parent's
    // SIGXFSZ); a handler someone else installed first (a sanitizer's) stays.
    if (current.sa_handler != SIG_DFL || (current.sa_flags & SA_SIGINFO) != 0) return;
    struct sigaction action {};
    action.sa_handler = endOnSignal;
    action.sa_mask = caughtSignals;
    ::sigaction(number, &action, nullptr);
}

}  // namespace

void watchForSignals() {
    sigemptyset(&caughtSignals);
    for (const Caught& c : kCaught) sigaddset(&caughtSignals, c.number);
    for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) sigaddset(&caughtSignals, number);
    for (const Caught& c : kCaught) catchSignal(c.number);
    for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) catchSignal(number);
}

void removeOnSignal(const std::string& path, bool folder) {
    const SignalsHeld held;
    removals.push_back({path, folder});
}

void forgetOnSignal(const std::string& path) {
    const SignalsHeld held;
    removals.erase(
        std::remove_if(removals.begin(), removals.end(), [&path](const Removal& r) { return r.path == path; }),
        removals.end());
}

void noteProgressLine(bool open) noexcept { progressLineOpen = open ? 1 : 0; }

SignalsHeld::SignalsHeld() { ::sigprocmask(SIG_BLOCK, &caughtSignals, &previous_); }

SignalsHeld::~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace render
