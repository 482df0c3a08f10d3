// The CLAP build through the tool: named by its module file, every command
// gives what the VST 2.4 build gives, bit for bit (the same chain, rate and
// noise seeds; the state is the VST 2.4 chunk), --list shows what the
// descriptor and the extensions report, and a file that is no CLAP module
// is refused in one line.
#include <filesystem>

#include "sound_fixture.h"

namespace rendertest {
namespace {

const char* clapModulePath() { return RENDER_CLAP_MODULE_PATH; }

// One command line to run through both builds. A file it writes but that is missing from `outputs`
// is not compared.
struct ClapCommandCase {
    const char* name;
    std::vector<std::string> args;     // OUT/ stands for each build's own folder
    std::vector<std::string> outputs;  // files to compare
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of its raw bytes.
void PrintTo(const ClapCommandCase& c, std::ostream* out) { *out << c.name; }

class ClapSameAsVst2 : public SoundFolder, public ::testing::WithParamInterface<ClapCommandCase> {};

// Runs the same arguments once per build, each into its own subfolder, then compares the files
// named in the case. The inputs are written once and shared, so a difference can only come from
// the runs themselves.
TEST_P(ClapSameAsVst2, BitForBit) {
    const ClapCommandCase& c = GetParam();
    write("stereo.wav", testSignal(2, 44100, 20000));
    write("mono.wav", testSignal(1, 48000, 9000));
    // Saved before either build runs and outside both subfolders, so a case that loads p.chunk
    // gives both builds the same settings.
    ASSERT_EQ(run({"--treble", "0.2", "--input", "0.6", "--save-chunk", "p.chunk"}).exitStatus, 0);
    const auto runIn = [&](const std::string& sub, const std::string& plugin) {
        std::filesystem::create_directory(path(sub));
        std::vector<std::string> args{"--plugin", plugin};
        // Only a leading OUT/ is replaced: for the clap run OUT/out.wav becomes clap/out.wav,
        // while stereo.wav passes through unchanged and names the shared input.
        for (const std::string& arg : c.args) args.push_back(arg.find("OUT/") == 0 ? sub + "/" + arg.substr(4) : arg);
        return run(args);
    };
    const ToolResult vst2 = runIn("vst2", pluginPath());
    ASSERT_EQ(vst2.exitStatus, 0) << vst2.err;
    const ToolResult clap = runIn("clap", clapModulePath());
    ASSERT_EQ(clap.exitStatus, 0) << clap.err;
    EXPECT_EQ(clap.err, "");
    for (const std::string& name : c.outputs) {
        ASSERT_TRUE(exists("clap/" + name)) << name;
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole binary files, as
        // EXPECT_EQ would.
        EXPECT_TRUE(readBytes("clap/" + name) == readBytes("vst2/" + name)) << name << " differs";
    }
}

// The block size of 333 does not divide the 20000 input frames (60 blocks leave 20), so a short
// last block is covered too. The response case writes an SVG as well but compares only the CSV.
INSTANTIATE_TEST_SUITE_P(
    Commands, ClapSameAsVst2,
    ::testing::Values(
        ClapCommandCase{"Render32",
                        {"--treble", "0.8", "--bass", "0.3", "--block-size", "333", "stereo.wav", "OUT/out.wav"},
                        {"out.wav"}},
        ClapCommandCase{"Render64IntoDouble",
                        {"--precision", "64", "--input", "0.45", "--format", "double", "mono.wav", "OUT/out.w64"},
                        {"out.w64"}},
        ClapCommandCase{"SavesTheVst2Chunk", {"--treble", "0.9", "--bass", "0.1", "--save-chunk", "OUT/p.chunk"}, {"p.chunk"}},
        ClapCommandCase{"LoadsAChunkTheVst2BuildSaved", {"--load-chunk", "p.chunk", "stereo.wav", "OUT/out.wav"}, {"out.wav"}},
        ClapCommandCase{"Response",
                        {"--response", "OUT/r.svg", "--csv", "OUT/r.csv", "--precision", "64", "--bass", "1"},
                        {"r.csv"}},
        ClapCommandCase{"Demo",
                        {"--demo", "OUT/demo"},
                        {"demo/demo-input.wav", "demo/demo-default.wav", "demo/demo-bright.wav", "demo/demo-warm.wav",
                         "demo/response.csv"}}),
    [](const auto& info) { return std::string(info.param.name); });

using ClapFormatTest = SoundFolder;

// The plug-in's own version is matched exactly but the CLAP version only by its major number, so
// building against a newer 1.x keeps this passing.
TEST_F(ClapFormatTest, ListShowsDescriptorFeaturesPortsParametersAndState) {
    const ToolResult result = run({"--plugin", clapModulePath(), "--list", "--treble", "0.7"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    const std::string& out = result.out;
    EXPECT_TRUE(hasLine(out, "Format: +CLAP")) << out;
    EXPECT_TRUE(hasLine(out, "Module: +.*/Tonnerell3\\.clap")) << out;
    EXPECT_TRUE(hasLine(out, "Id: +com\\.mossglider\\.tonnerell3")) << out;
    EXPECT_TRUE(hasLine(out, "Name: +Tonnerell3")) << out;
    EXPECT_TRUE(hasLine(out, "Vendor: +mossglider.*")) << out;
    EXPECT_TRUE(hasLine(out, "Version: +1\\.0\\.0 \\(CLAP 1\\.[0-9]+\\.[0-9]+\\)")) << out;
    EXPECT_TRUE(hasLine(out, "Features: +audio-effect, equalizer, stereo")) << out;
    EXPECT_TRUE(hasLine(out, "Audio: +2 inputs, 2 outputs \\(main ports\\), latency 0 samples")) << out;
    EXPECT_TRUE(hasLine(out, "Sample sizes: +32-bit yes, 64-bit yes")) << out;
    // The saved state follows --treble 0.7: the middle four bytes differ from the equal outer
    // ones, so options are applied before the list is made.
    EXPECT_TRUE(hasLine(out, "State: +12 bytes: 00 00 00 3f 33 33 33 3f 00 00 00 3f")) << out;
    EXPECT_TRUE(hasLine(out, "Audio ports \\(2\\):")) << out;
    EXPECT_TRUE(hasLine(out, " +in +0 +.+ +2 +stereo +main 64-bit")) << out;
    EXPECT_TRUE(hasLine(out, " +out +0 +.+ +2 +stereo +main 64-bit")) << out;
    EXPECT_TRUE(hasLine(out, "Parameters \\(3\\):")) << out;
    EXPECT_TRUE(hasLine(out, " +1 +Treble +0\\.7 +0\\.699999 +0\\.5 +0 +1 +automatable")) << out;
}

struct ClapFailureCase {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> messageParts;
};

void PrintTo(const ClapFailureCase& c, std::ostream* out) { *out << c.name; }

class ClapFailure : public SoundFolder, public ::testing::WithParamInterface<ClapFailureCase> {};

// The three cases fail at successive stages: no file at the path, a file that cannot be loaded as
// a library, and a library that loads but lacks clap_entry.
TEST_P(ClapFailure, ReportsOneLineAndExits1) {
    const ClapFailureCase& c = GetParam();
    writeBytes("text.clap", "not a module");
    // A real library under a .clap name, so loading succeeds and the failure comes from the
    // missing entry point.
    std::filesystem::copy_file(pluginPath(), path("Vst2.clap"));
    const ToolResult result = run(c.args);
    EXPECT_EQ(result.exitStatus, 1) << result.err;
    // The first newline must also be the last character, which allows exactly one line. Empty
    // output would pass here too, since npos equals size() - 1 when the size is 0; the message
    // parts below rule that out.
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
    for (const std::string& part : c.messageParts) EXPECT_NE(result.err.find(part), std::string::npos) << result.err;
}

// Each case expects both the file's name and the reason in the message. Nothing creates none.clap,
// which is what makes the first case fail.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClapFailure,
    ::testing::Values(ClapFailureCase{"Missing", {"--plugin", "none.clap", "--list"}, {"none.clap", "no CLAP module"}},
                      ClapFailureCase{"NotALibrary", {"--plugin", "text.clap", "--list"}, {"text.clap", "cannot load CLAP module"}},
                      ClapFailureCase{"NoEntry", {"--plugin", "Vst2.clap", "--list"}, {"Vst2.clap", "no clap_entry"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rendertest
