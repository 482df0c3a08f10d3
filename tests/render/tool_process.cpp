#include "tool_process.h"

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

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

// Only async-signal-safe calls between fork and exec.
[[noreturn]] void becomeTool(char** argv, const std::string& folder, const ToolLimits& limits, int outFd, int errFd) {
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    if (outFd >= 0) ::dup2(outFd, STDOUT_FILENO);
    if (errFd >= 0) ::dup2(errFd, STDERR_FILENO);
    if (limits.maxFileBytes >= 0) {
        const rlimit limit{static_cast<rlim_t>(limits.maxFileBytes), static_cast<rlim_t>(limits.maxFileBytes)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // A write past the limit then fails with EFBIG instead of killing the tool.
        ::signal(SIGXFSZ, SIG_IGN);
    }
    ::execv(argv[0], argv);
    ::_exit(127);
}

int waitFor(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

ToolResult runTool(const std::vector<std::string>& args, const std::string& folder, ToolLimits limits) {
    std::vector<std::string> words{toolPath()};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    ToolResult result;
    if (limits.stderrOnTerminal) {
        int terminal = -1;
        const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
        if (child == 0) becomeTool(argv.data(), folder, limits, -1, -1);
        if (child < 0) return result;
        result.err = readAll(terminal);
        ::close(terminal);
        result.exitStatus = waitFor(child);
        return result;
    }

    const std::string outPath = folder + "/../" + std::to_string(::getpid()) + ".stdout";
    const std::string errPath = folder + "/../" + std::to_string(::getpid()) + ".stderr";
    const int outFd = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int errFd = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const pid_t child = ::fork();
    if (child == 0) becomeTool(argv.data(), folder, limits, outFd, errFd);
    ::close(outFd);
    ::close(errFd);
    if (child > 0) result.exitStatus = waitFor(child);
    result.out = readFile(outPath);
    result.err = readFile(errPath);
    ::unlink(outPath.c_str());
    ::unlink(errPath.c_str());
    return result;
}

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

const char* toolPath() { return RENDER_TOOL_PATH; }
const char* pluginPath() { return RENDER_PLUGIN_PATH; }
const char* nullEntryPluginPath() { return RENDER_NULL_ENTRY_PLUGIN_PATH; }
const char* hostProbePluginPath() { return RENDER_HOST_PROBE_PLUGIN_PATH; }
const char* noEntryLibraryPath() { return RENDER_NO_ENTRY_LIBRARY_PATH; }

}  // namespace rendertest
