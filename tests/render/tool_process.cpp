/*
 * Runs a program in a child process with a chosen working directory, environment and file size
 * limit, and returns what it printed and how it ended. Output normally goes to two capture files:
 * spawn forks, then finishTool waits up to a deadline, reads the files and deletes them, so it is
 * called once per started tool. With stderrOnTerminal, runProgram instead reads a pseudo-terminal
 * until it closes and then collects the child.
 */
#include "tool_process.h"

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace rendertest {
namespace {

std::string readAll(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0) {
            text.append(buffer, static_cast<std::size_t>(got));
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            return text;  // end, or EIO once the terminal's other side is closed
        }
    }
}

// The test's own environment with the limits' entries added, as execve
// takes it; built before the fork.
struct Environment {
    std::vector<std::string> entries;
    // Points into the strings of entries, so all of those are added first: a growing vector moves
    // its strings, and pointers taken earlier would dangle. execve finds the end by the final
    // null.
    std::vector<char*> pointers;
    explicit Environment(const ToolLimits& limits) {
        for (char** entry = environ; *entry != nullptr; ++entry) entries.emplace_back(*entry);
        entries.insert(entries.end(), limits.environment.begin(), limits.environment.end());
        for (std::string& entry : entries) pointers.push_back(entry.data());
        pointers.push_back(nullptr);
    }
};

// Only async-signal-safe calls between fork and exec.
[[noreturn]] void becomeTool(char** argv, const std::string& folder, const ToolLimits& limits, int outFd, int errFd,
                             char** envp) {
    // Status 126 means the folder could not be entered, 127 below that the program could not be
    // started. _exit skips the exit handlers and unflushed output copied from the test process,
    // which would otherwise run or print twice.
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    // A negative descriptor leaves the stream alone, as the terminal run needs: forkpty has
    // already attached it.
    if (outFd >= 0) ::dup2(outFd, STDOUT_FILENO);
    if (errFd >= 0) ::dup2(errFd, STDERR_FILENO);
    if (limits.maxFileBytes >= 0) {
        const rlimit limit{static_cast<rlim_t>(limits.maxFileBytes), static_cast<rlim_t>(limits.maxFileBytes)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // A write past the limit then fails with EFBIG instead of killing the tool.
        ::signal(SIGXFSZ, SIG_IGN);
    }
    ::execve(argv[0], argv, envp);
    ::_exit(127);
}

void waitFor(pid_t child, ToolResult& result) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A tool killed by SIGKILL gives exitStatus -1 and endedBySignal 9; one that exits with 3
    // gives 3 and 0.
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.endedBySignal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

std::vector<char*> argvOf(std::vector<std::string>& words) {
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    return argv;
}

// Output files beside the folder, named after this process and a counter.
std::string capturePath(const std::string& folder, const char* kind) {
    // Each call takes a new number, so one run may get 71-1.stdout and 71-2.stderr; the process id
    // keeps test processes running in parallel apart. Being outside the folder, the files do not
    // show in listing().
    static int count = 0;
    return folder + "/../" + std::to_string(::getpid()) + "-" + std::to_string(++count) + kind;
}

// Starts the program of argv with stdout and stderr going to files.
StartedTool spawn(std::vector<char*>& argv, const std::string& folder, const ToolLimits& limits) {
    StartedTool tool{-1, capturePath(folder, ".stdout"), capturePath(folder, ".stderr")};
    const int outFd = ::open(tool.outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int errFd = ::open(tool.errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    Environment environment(limits);
    tool.pid = ::fork();
    if (tool.pid == 0) becomeTool(argv.data(), folder, limits, outFd, errFd, environment.pointers.data());
    ::close(outFd);
    ::close(errFd);
    return tool;
}

}  // namespace

ToolResult runTool(const std::vector<std::string>& args, const std::string& folder, ToolLimits limits) {
    return runProgram(toolPath(), args, folder, limits);
}

ToolResult runProgram(const std::string& program, const std::vector<std::string>& args, const std::string& folder,
                      ToolLimits limits) {
    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv = argvOf(words);

    ToolResult result;
    if (limits.stderrOnTerminal) {
        int terminal = -1;
        winsize size{};
        size.ws_col = static_cast<unsigned short>(limits.terminalColumns);
        size.ws_row = 24;
        Environment environment(limits);
        const pid_t child = ::forkpty(&terminal, nullptr, nullptr, limits.terminalColumns > 0 ? &size : nullptr);
        if (child == 0) becomeTool(argv.data(), folder, limits, -1, -1, environment.pointers.data());
        if (child < 0) return result;
        // Read to the end before waiting: a tool printing more than the terminal buffers would
        // block, and a wait placed first would not return. Both streams arrive mixed in err, and
        // out stays empty.
        result.err = readAll(terminal);
        ::close(terminal);
        waitFor(child, result);
        return result;
    }

    return finishTool(spawn(argv, folder, limits));
}

StartedTool startTool(const std::vector<std::string>& args, const std::string& folder) {
    std::vector<std::string> words{toolPath()};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv = argvOf(words);
    return spawn(argv, folder, ToolLimits{});
}

ToolResult finishTool(const StartedTool& tool, int timeoutSeconds) {
    ToolResult result;
    if (tool.pid > 0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
        // While the child runs, WNOHANG makes waitid return at once with si_pid still 0. WNOWAIT
        // leaves an ended child uncollected, so that waitFor can still get its status.
        const auto running = [&tool] {
            siginfo_t info{};
            return ::waitid(P_PID, static_cast<id_t>(tool.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                   info.si_pid == 0;
        };
        while (running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Until waitFor collects the child its process id cannot be reused, so the signal reaches
        // no other process. A tool that ended right at the deadline keeps its own status.
        if (running()) ::kill(tool.pid, SIGKILL);
        waitFor(tool.pid, result);
    }
    result.out = readFile(tool.outPath);
    result.err = readFile(tool.errPath);
    ::unlink(tool.outPath.c_str());
    ::unlink(tool.errPath.c_str());
    return result;
}

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    // An empty or unopened file only sets the stream's fail state, and the result is an empty
    // string.
    text << file.rdbuf();
    return text.str();
}

const char* toolPath() { return RENDER_TOOL_PATH; }
const char* pluginPath() { return RENDER_PLUGIN_PATH; }
const char* nullEntryPluginPath() { return RENDER_NULL_ENTRY_PLUGIN_PATH; }
const char* hostProbePluginPath() { return RENDER_HOST_PROBE_PLUGIN_PATH; }
const char* latin1PluginPath() { return RENDER_LATIN1_PLUGIN_PATH; }
const char* noEntryLibraryPath() { return RENDER_NO_ENTRY_LIBRARY_PATH; }
const char* vst3BundlePath() { return RENDER_VST3_BUNDLE_PATH; }
const char* lv2BundlePath() { return RENDER_LV2_BUNDLE_PATH; }
std::string lv2Path() { return std::filesystem::path(RENDER_LV2_BUNDLE_PATH).parent_path().string(); }
std::string fakePluginPath(const std::string& name) {
    return std::string(RENDER_FAKE_PLUGIN_FOLDER) + "/render_test_fake_" + name + ".so";
}

}  // namespace rendertest
