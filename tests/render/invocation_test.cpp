// How the tool presents itself: --version and --help on stdout with exit
// status 0 (as help2man reads them), and the default plug-in found
// relative to the executable, in the build tree and in the installed layout.
#include <filesystem>
#include <regex>

#include "sound_fixture.h"

namespace rendertest {
namespace {

using Invocation = SoundFolder;

TEST_F(Invocation, VersionIsTheProjectVersion) {
    const ToolResult result = runTool({"--version"}, folder());
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.out, std::string("tonnerell3-render ") + RENDER_TOOL_VERSION + "\n");
    EXPECT_EQ(result.err, "");
}

TEST_F(Invocation, HelpDescribesEverythingAndNamesNoBuildPath) {
    const ToolResult result = runTool({"--help"}, folder());
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.err, "");
    const std::string& help = result.out;
    // With a start position of 0, rfind can match only at the very beginning, which makes this a
    // test for a prefix.
    EXPECT_EQ(help.rfind("Usage: tonnerell3-render [OPTIONS] INPUT OUTPUT\n", 0), 0u) << help;
    for (const char* heading :
         {"\nContainers and encodings:\n", "\nChannels:\n", "\nWarnings", "\nSignals:\n", "\nExit status:\n"})
        EXPECT_NE(help.find(heading), std::string::npos) << heading;
    // Phrases, wherever the lines break.
    const std::string flat = std::regex_replace(help, std::regex("\n *"), " ");
    // These are sought in the flattened text, where "a file", a line break, an indent and
    // "--no-clobber keeps" read as one phrase. Only spaces after a line break are merged, so a
    // phrase must not reach across a column gap.
    for (const char* part :
         {"--plugin PLUGIN", "VST3 bundle", "CLAP module", "LV2 bundle", "LV2_PATH", "--format [C:]E",
          "--block-size N", "--demo DIR", "--save-chunk FILE", "--version", "128+N", "--no-clobber, -n",
          "--raw-input E:HZ:CH", "a file --no-clobber keeps", "a chunk or preset file holding a setting outside 0 to 1",
          "(or another VST 2.4, VST3, CLAP or LV2 effect)", "../lib/vst/Tonnerell3.so", "../shells/vst2/Tonnerell3.so"})
        EXPECT_NE(flat.find(part), std::string::npos) << part;
    // White space is required on both sides, so "au" is not satisfied by the middle of "default".
    for (const char* name : {"wav", "flac", "ogg", "opus", "aiff", "caf", "au", "mp3", "pcm8", "pcm24", "float",
                             "double", "vorbis", "ulaw", "alac24"})
        EXPECT_TRUE(std::regex_search(help, std::regex(std::string("\\s") + name + "\\s"))) << name;
    // Two levels above the executable is the root looked for, so a path to anything below it in
    // the help is caught as well.
    EXPECT_EQ(help.find(std::filesystem::path(toolPath()).parent_path().parent_path().string()), std::string::npos)
        << "the text depends on where the tool was built";
}

// "Plug-in:      PATH" of --list: the plug-in the tool loaded.
std::string loadedPlugin(const ToolResult& result) {
    const std::string label = "Plug-in:";
    const std::size_t at = result.out.find(label);
    // An empty string matches neither caller's expected path, so a listing without the label fails
    // the test.
    if (at == std::string::npos) return "";
    const std::size_t start = result.out.find_first_not_of(' ', at + label.size());
    // Reads up to the end of the line, so a path containing spaces is returned whole.
    return result.out.substr(start, result.out.find('\n', start) - start);
}

TEST_F(Invocation, DefaultPluginInTheBuildTree) {
    const ToolResult result = runTool({"--list"}, folder());
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    // Compares the files and not their spelling, as the same plug-in may be reached through a path
    // with ".." in it.
    EXPECT_TRUE(std::filesystem::equivalent(loadedPlugin(result), pluginPath())) << result.out;
}

TEST_F(Invocation, DefaultPluginInTheInstalledLayout) {
    const std::filesystem::path prefix = path("prefix");
    std::filesystem::create_directories(prefix / "bin");
    std::filesystem::create_directories(prefix / "lib/vst");
    const std::filesystem::path tool = prefix / "bin/tonnerell3-render";
    // A real copy, because a link could be resolved back to the build tree, where a default
    // plug-in exists too.
    std::filesystem::copy_file(toolPath(), tool);
    std::filesystem::copy_file(pluginPath(), prefix / "lib/vst/Tonnerell3.so");

    const ToolResult result = runProgram(tool.string(), {"--list"}, folder());
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    // Unlike in the build tree, the spelling itself is checked: a path still holding "bin/../"
    // would fail.
    EXPECT_EQ(loadedPlugin(result), (prefix / "lib/vst/Tonnerell3.so").string()) << result.out;

    // The same tool now has no plug-in in either default place, and its message must name the path
    // it tried and the option that helps.
    std::filesystem::remove(prefix / "lib/vst/Tonnerell3.so");
    const ToolResult missing = runProgram(tool.string(), {"--list"}, folder());
    EXPECT_EQ(missing.exitStatus, 1);
    EXPECT_NE(missing.err.find("no plug-in given and none beside the tool"), std::string::npos) << missing.err;
    EXPECT_NE(missing.err.find((prefix / "lib/vst/Tonnerell3.so").string()), std::string::npos) << missing.err;
    EXPECT_NE(missing.err.find("--plugin"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace rendertest
