// A signal that ends the tool midway leaves nothing behind: the unfinished
// files (and a folder --demo created) go, and the exit status is 128 + the
// signal's number. A stand-in plug-in that sleeps in every process call
// keeps the tool busy long enough to be caught at work.
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "sound_fixture.h"

namespace rendertest {
namespace {

struct SignalCase {
    const char* name;
    int signal;
    std::function<void(const std::string& folder)> prepare;
    std::vector<std::string> args;
    const char* busyMarker;  // part of a file name that shows the tool at work
    bool message;            // whether the tool says why it stopped
};

void PrintTo(const SignalCase& c, std::ostream* out) { *out << c.name; }

class Signal : public SoundFolder, public ::testing::WithParamInterface<SignalCase> {};

// Whether a file whose name holds marker is anywhere under folder.
bool present(const std::string& folder, const std::string& marker) {
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->path().filename().string().find(marker) != std::string::npos) return true;
    return false;
}

TEST_P(Signal, RemovesUnfinishedOutputAndExitsWith128PlusItsNumber) {
    const SignalCase& c = GetParam();
    c.prepare(folder());
    const std::set<std::string> before = listing();

    const StartedTool tool = startTool(c.args, folder());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!present(folder(), c.busyMarker) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (!present(folder(), c.busyMarker)) {
        ::kill(tool.pid, SIGKILL);
        finishTool(tool);
        FAIL() << "the tool never got to work";
    }
    ::kill(tool.pid, c.signal);
    const ToolResult result = finishTool(tool, 30);

    EXPECT_EQ(result.exitStatus, 128 + c.signal) << result.err;
    EXPECT_EQ(listing(), before);
    const std::string message =
        std::string("tonnerell3-render: stopped by ") + c.name + "; unfinished output removed\n";
    EXPECT_EQ(result.err, c.message ? message : "");
}

void longInput(const std::string& folder) { writeSoundFile(folder + "/in.wav", testSignal(2, 44100, 44100)); }

void longInputs(const std::string& folder) {
    for (int i = 1; i <= 5; ++i)
        writeSoundFile(folder + "/in" + std::to_string(i) + ".wav", testSignal(2, 44100, 44100));
}

void pipeNobodyReads(const std::string& folder) { ::mkfifo((folder + "/table").c_str(), 0600); }

const std::vector<std::string> kSlowRender{"--plugin", fakePluginPath("slow"), "--block-size", "64", "in.wav",
                                           "out.wav"};

INSTANTIATE_TEST_SUITE_P(
    Cases, Signal,
    ::testing::Values(
        SignalCase{"SIGHUP", SIGHUP, longInput, kSlowRender, ".out.wav.tmp-", true},
        SignalCase{"SIGINT", SIGINT, longInput, kSlowRender, ".out.wav.tmp-", true},
        SignalCase{"SIGQUIT", SIGQUIT, longInput, kSlowRender, ".out.wav.tmp-", true},
        SignalCase{"SIGTERM", SIGTERM, longInput, kSlowRender, ".out.wav.tmp-", true},
        SignalCase{"SIGUSR1", SIGUSR1, longInput, kSlowRender, ".out.wav.tmp-", true},
        SignalCase{"SIGALRM", SIGALRM, longInput, kSlowRender, ".out.wav.tmp-", true},
        // A closed pipe ends the tool without a word, as it ends other tools.
        SignalCase{"SIGPIPE", SIGPIPE, longInput, kSlowRender, ".out.wav.tmp-", false},
        // The folder --demo made goes too.
        SignalCase{"SIGTERM",
                   SIGTERM,
                   [](const std::string&) {},
                   {"--plugin", fakePluginPath("slow"), "--demo", "new/demo"},
                   ".demo-default.wav.tmp-",
                   true},
        // Four files of a batch at work on four threads: every one's temporary
        // file goes, and the folder made for them.
        SignalCase{"SIGTERM", SIGTERM, longInputs,
                   {"--plugin", fakePluginPath("slow"), "--block-size", "64", "--jobs", "4", "--output-dir", "new/out",
                    "in1.wav", "in2.wav", "in3.wav", "in4.wav", "in5.wav"},
                   ".wav.tmp-", true},
        // Stuck opening a pipe that nobody reads, the plot already written.
        SignalCase{"SIGINT", SIGINT, pipeNobodyReads, {"--response", "r.svg", "--csv", "table"}, ".r.svg.tmp-", true}),
    [](const auto& info) { return std::to_string(info.index) + "_" + info.param.name; });

}  // namespace
}  // namespace rendertest
