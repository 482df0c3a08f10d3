// Runs tonnerell3-render as a separate process, the way a user or a script
// does, and captures what it prints and its exit status.
#pragma once

#include <string>
#include <vector>

namespace rendertest {

struct ToolResult {
    int exitStatus = -1;    // -1 when the tool did not exit normally
    int endedBySignal = 0;  // the signal that killed it, if one did
    std::string out;
    std::string err;
};

struct ToolLimits {
    long long maxFileBytes = -1;             // RLIMIT_FSIZE for the tool; -1 for none
    bool stderrOnTerminal = false;           // stderr (and stdout) on a pseudo-terminal
    int terminalColumns = 0;                 // that terminal's width; 0 leaves it unset
    std::vector<std::string> environment{};  // "NAME=value" entries added to the tool's environment
};

// Runs the built tool with args in folder (its working directory).
ToolResult runTool(const std::vector<std::string>& args, const std::string& folder, ToolLimits limits = {});
// The same with another executable (a copy of the tool elsewhere).
ToolResult runProgram(const std::string& program, const std::vector<std::string>& args, const std::string& folder,
                      ToolLimits limits = {});

// A tool started in the background, its output going to files.
struct StartedTool {
    int pid = -1;
    std::string outPath, errPath;
};
StartedTool startTool(const std::vector<std::string>& args, const std::string& folder);
// Waits for it to end and collects what it printed; after timeoutSeconds
// it is killed (SIGKILL), which shows in endedBySignal; the default is
// well inside the per-test limit, so a hang fails with what it printed.
ToolResult finishTool(const StartedTool& tool, int timeoutSeconds = 45);

// The whole content of the file (or pipe) at path; empty when it cannot be
// read.
std::string readFile(const std::string& path);

// The built files the tests use.
const char* toolPath();
const char* pluginPath();
const char* nullEntryPluginPath();
const char* hostProbePluginPath();
// The stand-in of plugins/fake_plugin.cpp whose texts are all Latin-1.
const char* latin1PluginPath();
const char* noEntryLibraryPath();
// One of the stand-in plug-ins of plugins/fake_plugin.cpp, by its name in CMakeLists.txt.
std::string fakePluginPath(const std::string& name);
// The VST3 bundle of the build.
const char* vst3BundlePath();
// The LV2 bundle of the build, and the folder holding it (for LV2_PATH).
const char* lv2BundlePath();
std::string lv2Path();

}  // namespace rendertest
