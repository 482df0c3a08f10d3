// The LV2 build through the tool: named by its bundle or its URI, every
// command gives what the VST 2.4 build gives, bit for bit (the same chain,
// rate and noise seeds), and --list shows what the LV2 description says.
#include <filesystem>

#include "sound_fixture.h"

namespace rendertest {
namespace {

using Lv2Test = SoundFolder;

// One command to run through both builds. The VST 2.4 run gets the same args but an empty
// environment list, so whatever the LV2 build needs in order to be found belongs in environment.
struct SameAsVst2Case {
    const char* name;
    // A leading "OUT/" stands for the folder of the run. Other arguments pass unchanged, so both
    // runs read the same input files.
    std::vector<std::string> args;         // without --plugin
    // Paths relative to the folder of the run, without "OUT/".
    std::vector<std::string> outputs;      // files to compare
    std::vector<std::string> environment;  // for the LV2 run
    std::string plugin;                    // what --plugin names for LV2
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Failures then show the case name instead of the raw bytes of the struct.
void PrintTo(const SameAsVst2Case& c, std::ostream* out) { *out << c.name; }

// SoundFolder already brings the GoogleTest base class, so only the parameter interface is added;
// TestWithParam would bring that base in a second time.
class Lv2SameAsVst2 : public SoundFolder, public ::testing::WithParamInterface<SameAsVst2Case> {};

// The VST 2.4 run comes first and serves as the reference. Each run writes into its own folder, so
// neither can overwrite or stand in for the files of the other.
TEST_P(Lv2SameAsVst2, BitForBit) {
    const SameAsVst2Case& c = GetParam();
    write("stereo.wav", testSignal(2, 44100, 20000));
    write("mono.wav", testSignal(1, 48000, 9000));
    std::filesystem::create_directory(path("vst2"));
    std::filesystem::create_directory(path("lv2"));

    // Runs the case's command with its outputs sent to sub: for "lv2", "OUT/r.csv" becomes
    // "lv2/r.csv", while "stereo.wav" stays as it is. Only a prefix at position 0 counts.
    const auto runIn = [&](const std::string& sub, const std::string& plugin, const std::vector<std::string>& env) {
        std::vector<std::string> args{"--plugin", plugin};
        for (const std::string& arg : c.args) args.push_back(arg.find("OUT/") == 0 ? sub + "/" + arg.substr(4) : arg);
        return run(args, ToolLimits{-1, false, 0, env});
    };
    const ToolResult vst2 = runIn("vst2", pluginPath(), {});
    ASSERT_EQ(vst2.exitStatus, 0) << vst2.err;
    const ToolResult lv2 = runIn("lv2", c.plugin, c.environment);
    ASSERT_EQ(lv2.exitStatus, 0) << lv2.err;
    EXPECT_EQ(lv2.err, "");
    for (const std::string& name : c.outputs) {
        // Checked before comparing, so that an output the LV2 run did not write is reported as
        // missing and not as different.
        ASSERT_TRUE(exists("lv2/" + name)) << name;
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print both binary files on a
        // mismatch.
        EXPECT_TRUE(readBytes("lv2/" + name) == readBytes("vst2/" + name)) << name << " differs";
    }
}

// A bundle path needs no search path, but the URI is looked up through LV2_PATH, so that case sets
// it. Its block size of 100 splits the 9000 mono frames into 90 blocks. Response also writes
// r.svg, but just the table is compared. The Demo case leaves it to the tool to create the demo
// folder. GoogleTest builds test names from the case names, so these must be unique and hold no
// spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Commands, Lv2SameAsVst2,
    ::testing::Values(SameAsVst2Case{"RenderByBundle",
                                     {"--treble", "0.8", "--bass", "0.3", "stereo.wav", "OUT/out.wav"},
                                     {"out.wav"},
                                     {},
                                     lv2BundlePath()},
                      SameAsVst2Case{"RenderMonoIntoFlacByUri",
                                     {"--treble", "0.3", "--block-size", "100", "mono.wav", "OUT/out.flac"},
                                     {"out.flac"},
                                     {"LV2_PATH=" + lv2Path()},
                                     "urn:mossglider:tonnerell3"},
                      SameAsVst2Case{
                          "Response",
                          {"--response", "OUT/r.svg", "--csv", "OUT/r.csv", "--treble", "0.5", "--treble", "1"},
                          {"r.csv"},
                          {},
                          lv2BundlePath()},
                      SameAsVst2Case{"Demo",
                                     {"--demo", "OUT/demo"},
                                     {"demo/demo-input.wav", "demo/demo-default.wav", "demo/demo-bright.wav",
                                      "demo/demo-warm.wav", "demo/response.csv"},
                                     {},
                                     lv2BundlePath()}),
    [](const auto& info) { return std::string(info.param.name); });

// Setting --bass away from its default tells the current value and the default apart in the port
// table.
TEST_F(Lv2Test, ListShowsWhatTheDescriptionSays) {
    const ToolResult result = run({"--plugin", lv2BundlePath(), "--list", "--bass", "0.25"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    const std::string& out = result.out;
    EXPECT_TRUE(hasLine(out, "Format: +LV2")) << out;
    EXPECT_TRUE(hasLine(out, "URI: +urn:mossglider:tonnerell3")) << out;
    EXPECT_TRUE(hasLine(out, "Name: +Tonnerell3")) << out;
    EXPECT_TRUE(hasLine(out, "Author: +mossglider")) << out;
    EXPECT_TRUE(hasLine(out, "Class: +EQPlugin")) << out;
    EXPECT_TRUE(hasLine(out, "Audio: +2 inputs, 2 outputs, latency none")) << out;
    EXPECT_TRUE(hasLine(out, "Features: +required none; optional .*hardRTCapable")) << out;
    EXPECT_TRUE(hasLine(out, "Presets \\(3\\):")) << out;
    EXPECT_TRUE(hasLine(out, " +Bright +urn:mossglider:tonnerell3:preset:bright")) << out;
    EXPECT_TRUE(hasLine(out, " +0 +input +Input +control in +0\\.5 +0\\.5 +0 +1")) << out;
    // The columns after the port kind are current value, default, minimum and maximum: 0.25 was
    // given, 0.5 is the default. In the Input line above, the first two are equal.
    EXPECT_TRUE(hasLine(out, " +2 +bass +Bass +control in +0\\.25 +0\\.5 +0 +1")) << out;
    // An audio port has no value or range, so the pattern ends after its kind.
    EXPECT_TRUE(hasLine(out, " +6 +out_r +Right Out +audio out *")) << out;
    // The VST 2.4 build says which format it is too.
    EXPECT_TRUE(hasLine(run({"--list"}).out, "Format: +VST 2\\.4"));
}

// Unlike SameAsVst2Case, args is the whole command line, including --plugin.
struct Lv2FailureCase {
    const char* name;
    std::vector<std::string> args;
    // Each part must occur somewhere in the error output. Give at least one: with empty output the
    // one-line check compares npos with 0 - 1, which are equal, so the parts are what detect a
    // silent failure.
    std::vector<std::string> messageParts;
};

void PrintTo(const Lv2FailureCase& c, std::ostream* out) { *out << c.name; }

class Lv2Failure : public SoundFolder, public ::testing::WithParamInterface<Lv2FailureCase> {};

// The files for all cases are set up every time, so a command fails for the reason under test and
// not for a missing input.
TEST_P(Lv2Failure, ReportsOneLineAndExits1) {
    const Lv2FailureCase& c = GetParam();
    write("in.wav", testSignal(2, 44100, 2000));
    writeBytes("p.chunk", std::string(12, '\0'));
    std::filesystem::create_directory(path("empty.lv2"));
    // A manifest that parses but states nothing: the bundle exists, yet names no plug-in.
    writeBytes("empty.lv2/manifest.ttl", "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n");
    // Taken after the setup, so any difference at the end is something the tool left behind, such
    // as x.chunk or out.wav.
    const std::set<std::string> before = listing();

    // With the search path set for every case, UnknownUri fails because no bundle there has that
    // URI, not because there was nowhere to look.
    const ToolResult result = run(c.args, ToolLimits{-1, false, 0, {"LV2_PATH=" + lv2Path()}});
    EXPECT_EQ(result.exitStatus, 1) << result.err;
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
    for (const std::string& part : c.messageParts) EXPECT_NE(result.err.find(part), std::string::npos) << result.err;
    EXPECT_EQ(listing(), before);
}

// The first three cases name a working bundle and ask for something the LV2 build does not offer;
// the last two fail while finding the plug-in.
INSTANTIATE_TEST_SUITE_P(
    Cases, Lv2Failure,
    ::testing::Values(
        Lv2FailureCase{
            "SaveChunk", {"--plugin", lv2BundlePath(), "--save-chunk", "x.chunk"}, {"keeps no chunk", "--treble"}},
        Lv2FailureCase{"LoadChunk",
                       {"--plugin", lv2BundlePath(), "--load-chunk", "p.chunk", "in.wav", "out.wav"},
                       {"keeps no chunk"}},
        Lv2FailureCase{"Precision64",
                       {"--plugin", lv2BundlePath(), "--precision", "64", "in.wav", "out.wav"},
                       {"does not process 64-bit audio"}},
        Lv2FailureCase{
            "UnknownUri", {"--plugin", "urn:mossglider:nothing", "--list"}, {"urn:mossglider:nothing", "LV2_PATH"}},
        Lv2FailureCase{
            "BundleWithoutAPlugin", {"--plugin", "empty.lv2", "--list"}, {"empty.lv2", "describes no plug-in"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rendertest
