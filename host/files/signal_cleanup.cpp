#include "files/signal_cleanup.h"

#include <pthread.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#include "cli/errors.h"

namespace render {
namespace {

struct Removal {
    std::string path;
    bool folder;
};

// Changed only by a thread that holds every caught signal and the list's
// lock (SignalsHeld), so the handler, which takes the lock too, always sees
// it whole. Never destroyed, so that a signal during the exit still finds it.
std::vector<Removal>& removals = *new std::vector<Removal>();
sigset_t caughtSignals;
std::atomic<bool> progressLineOpen{false};  // any thread's bar; lock-free, so the handler may read it

// The lock of removals and of what SignalsHeld guards (a file created and
// registered, a command's files renamed into place), among the threads of
// a batch. A spin lock, as the handler may take it: its holder has every
// caught signal held, so it is never the handler's own thread, never waits
// for anything and lets go soon. Taken again by the thread holding it
// (heldDepth), so held regions nest.
std::atomic<bool> removalsLocked{false};
static_assert(std::atomic<bool>::is_always_lock_free);
std::atomic<int> waitingForRemovals{0};  // threads spinning in lockRemovals
thread_local int heldDepth = 0;

void lockRemovals() noexcept {
    if (!removalsLocked.exchange(true, std::memory_order_acquire)) return;
    waitingForRemovals.fetch_add(1);
    while (removalsLocked.exchange(true, std::memory_order_acquire)) {
    }
    waitingForRemovals.fetch_sub(1);
}

// The other threads that write outputs (OutputThread), by kernel thread id,
// 0 for a free slot. The handler stops them before it removes anything: a
// thread still running could otherwise create a removed file again, by
// opening its name to write.
constexpr int kMostOutputThreads = 1024;
std::atomic<pid_t> outputThreads[kMostOutputThreads];
static_assert(std::atomic<pid_t>::is_always_lock_free);
std::atomic<bool> ending{false};   // a handler is ending the tool
std::atomic<int> stoppedThreads{0};  // threads parked by it
constexpr long kLongestStopNanoseconds = 1'000'000'000;

pid_t threadId() noexcept { return static_cast<pid_t>(::syscall(SYS_gettid)); }

// Read only by the handler that ends the tool, so it can be a global: a
// local whose address is taken would be placed on AddressSanitizer's fake
// stack, which a signal may find half made in a thread just started.
timespec handlerClock{};

long long monotonicNanoseconds() noexcept {
    ::clock_gettime(CLOCK_MONOTONIC, &handlerClock);
    return handlerClock.tv_sec * 1'000'000'000LL + handlerClock.tv_nsec;
}

// Sends number to every other output thread, whose handler then parks it,
// and waits until each is parked or spins for the lock this thread holds
// (a second at most: a thread stuck in the kernel is not waited for).
void stopOtherThreads(int number) noexcept {
    const pid_t self = threadId();
    int signalled = 0;
    for (const std::atomic<pid_t>& slot : outputThreads) {
        const pid_t thread = slot.load();
        if (thread != 0 && thread != self && ::syscall(SYS_tgkill, ::getpid(), thread, number) == 0) ++signalled;
    }
    const long long deadline = monotonicNanoseconds() + kLongestStopNanoseconds;
    while (stoppedThreads.load() + waitingForRemovals.load() < signalled && monotonicNanoseconds() < deadline) {
    }
}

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
    // Another thread's handler is ending the tool: stay still until it has.
    if (ending.exchange(true)) {
        stoppedThreads.fetch_add(1);
        for (;;) ::pause();
    }
    // Kept for good: no other thread changes the list or creates files
    // after this. A fault inside a held region (abort) already holds it.
    if (heldDepth == 0) lockRemovals();
    stopOtherThreads(number);
    removeAll();
    const Caught* caught = nullptr;
    for (const Caught& c : kCaught)
        if (c.number == number) caught = &c;
    // A closed pipe is how a reader says it has seen enough: no message.
    if (number != SIGPIPE) {
        if (progressLineOpen.load(std::memory_order_relaxed)) say("\r\033[K");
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

OutputThread::OutputThread() {
    const pid_t self = threadId();
    for (std::atomic<pid_t>& slot : outputThreads) {
        pid_t free = 0;
        if (slot.compare_exchange_strong(free, self)) {
            slot_ = &slot;
            return;
        }
    }
}

OutputThread::OutputThread(const sigset_t& mask) : OutputThread() { ::pthread_sigmask(SIG_SETMASK, &mask, nullptr); }

OutputThread::~OutputThread() {
    if (slot_ != nullptr) slot_->store(0);
}

void noteProgressLine(bool open) noexcept { progressLineOpen.store(open, std::memory_order_relaxed); }

SignalsHeld::SignalsHeld() {
    ::pthread_sigmask(SIG_BLOCK, &caughtSignals, &previous_);
    if (heldDepth++ == 0) lockRemovals();
}

SignalsHeld::~SignalsHeld() {
    if (--heldDepth == 0) removalsLocked.store(false, std::memory_order_release);
    ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace render
