// The two kinds of failure the tool reports, each as one line on stderr:
// a bad command line (exit status 2) and a failure while running (1).
#pragma once

#include <mutex>
#include <stdexcept>
#include <string>

namespace render {

// The tool's name: the prefix of its messages, and the product it reports
// to effects.
inline constexpr const char* kToolName = "tonnerell3-render";

inline constexpr int kExitRuntimeError = 1;
inline constexpr int kExitUsageError = 2;

// The command line asks for something the tool cannot do.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A file, the plug-in or the system failed while the tool ran.
struct RuntimeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The message form of every file-related failure: "PATH: WHAT".
inline std::string aboutFile(const std::string& path, const std::string& what) { return path + ": " + what; }

// Held while a thread of a batch writes its lines to stderr, and while
// lilv's own lines are held back (stderr is then taken from every thread):
// no line of the tool's falls into that capture.
inline std::recursive_mutex& standardErrorLock() {
    static std::recursive_mutex lock;
    return lock;
}

}  // namespace render
