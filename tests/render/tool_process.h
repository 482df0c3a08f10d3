// Runs tonnerell3-render as a separate process, the way a user or a script
// does, and captures what it prints and its exit status.
#pragma once

#include <string>
#include <vector>

namespace rendertest {

struct ToolResult {
    int exitStatus = -1;  // -1 when the tool did not exit normally
    std::string out;
    std::string err;
};

struct ToolLimits {
    long long maxFileBytes = -1;    // RLIMIT_FSIZE for the tool; -1 for none
    bool stderrOnTerminal = false;  // stderr (and stdout) on a pseudo-terminal
};

// Runs the built tool with args in folder (its working directory).
ToolResult runTool(const std::vector<std::string>& args, const std::string& folder, ToolLimits limits = {});

// The whole content of the file (or pipe) at path; empty when it cannot be
// read.
std::string readFile(const std::string& path);

// The built files the tests use.
const char* toolPath();
const char* pluginPath();
const char* nullEntryPluginPath();
const char* hostProbePluginPath();
const char* noEntryLibraryPath();

}  // namespace rendertest
