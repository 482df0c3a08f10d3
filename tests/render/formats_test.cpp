// The LV2 and VST3 builds through the tool: named by their bundles (or the
// LV2 URI), every command gives what the VST 2.4 build gives, bit for bit
// (the same chain, rate and noise seeds), and --list shows what each format
// reports.
#include <filesystem>

#include "sound_fixture.h"

namespace rendertest {
namespace {

using FormatTest = SoundFolder;

// One command that is run twice, with the VST 2.4 build and with the plug-in named here. An
// argument starting with "OUT/" is placed in the folder of its run, so a file to be compared
// appears as "OUT/r.csv" in args and as plain "r.csv" in outputs.
struct SameAsVst2Case {
    const char* name;
    std::vector<std::string> args;         // without --plugin
    std::vector<std::string> outputs;      // files to compare
    // Each entry is "NAME=value". The VST 2.4 run gets none of them; a case that names its plug-in
    // by URI sets LV2_PATH here, as the URI says nothing of the folder.
    std::vector<std::string> environment;  // for the other format's run
    std::string plugin;                    // what --plugin names for it
};

// googletest finds this through the namespace of its argument, so it has to stay beside the
// struct; without it a failing case would be printed as raw bytes.
void PrintTo(const SameAsVst2Case& c, std::ostream* out) { *out << c.name; }

class SameAsVst2 : public SoundFolder, public ::testing::WithParamInterface<SameAsVst2Case> {};

TEST_P(SameAsVst2, BitForBit) {
    const SameAsVst2Case& c = GetParam();
    // Both inputs are written for every case and lie outside the two output folders, so the two
    // runs read the same file.
    write("stereo.wav", testSignal(2, 44100, 20000));
    write("mono.wav", testSignal(1, 48000, 9000));
    // The two runs write files of the same names; in one shared folder the second would overwrite
    // the reference.
    std::filesystem::create_directory(path("vst2"));
    std::filesystem::create_directory(path("other"));

    const auto runIn = [&](const std::string& sub, const std::string& plugin, const std::vector<std::string>& env) {
        std::vector<std::string> args{"--plugin", plugin};
        // Only a leading "OUT/" counts: with sub "vst2", "OUT/r.csv" becomes "vst2/r.csv", while
        // "stereo.wav" and option values pass unchanged.
        for (const std::string& arg : c.args) args.push_back(arg.find("OUT/") == 0 ? sub + "/" + arg.substr(4) : arg);
        return run(args, ToolLimits{-1, false, 0, env});
    };
    // The reference run must succeed before anything else is tried, since its files are what the
    // other format is measured against.
    const ToolResult vst2 = runIn("vst2", pluginPath(), {});
    ASSERT_EQ(vst2.exitStatus, 0) << vst2.err;
    const ToolResult other = runIn("other", c.plugin, c.environment);
    ASSERT_EQ(other.exitStatus, 0) << other.err;
    // Matching files are not enough: a warning from the other format fails the case as well.
    EXPECT_EQ(other.err, "");
    for (const std::string& name : c.outputs) {
        ASSERT_TRUE(exists("other/" + name)) << name;
        // Compared with == inside EXPECT_TRUE so that a failure prints the file's name and not two
        // whole binary files.
        EXPECT_TRUE(readBytes("other/" + name) == readBytes("vst2/" + name)) << name << " differs";
    }
}

// The two response cases also write an SVG plot but compare the CSV alone. The names become part
// of the test names, so each must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Commands, SameAsVst2,
    ::testing::Values(
        SameAsVst2Case{"Lv2RenderByBundle",
                       {"--treble", "0.8", "--bass", "0.3", "stereo.wav", "OUT/out.wav"},
                       {"out.wav"},
                       {},
                       lv2BundlePath()},
        SameAsVst2Case{"Lv2RenderMonoIntoFlacByUri",
                       {"--treble", "0.3", "--block-size", "100", "mono.wav", "OUT/out.flac"},
                       {"out.flac"},
                       {"LV2_PATH=" + lv2Path()},
                       "urn:mossglider:tonnerell3"},
        SameAsVst2Case{"Lv2Response",
                       {"--response", "OUT/r.svg", "--csv", "OUT/r.csv", "--treble", "0.5", "--treble", "1"},
                       {"r.csv"},
                       {},
                       lv2BundlePath()},
        SameAsVst2Case{"Lv2Demo",
                       {"--demo", "OUT/demo"},
                       {"demo/demo-input.wav", "demo/demo-default.wav", "demo/demo-bright.wav", "demo/demo-warm.wav",
                        "demo/response.csv"},
                       {},
                       lv2BundlePath()},
        SameAsVst2Case{"Vst3Render32",
                       {"--treble", "0.8", "--bass", "0.3", "--block-size", "333", "stereo.wav", "OUT/out.wav"},
                       {"out.wav"},
                       {},
                       vst3BundlePath()},
        SameAsVst2Case{"Vst3Render64IntoDouble",
                       {"--precision", "64", "--input", "0.45", "--format", "double", "mono.wav", "OUT/out.w64"},
                       {"out.w64"},
                       {},
                       vst3BundlePath()},
        // The VST3 state is the VST 2.4 chunk: presets go either way.
        SameAsVst2Case{"Vst3SavesTheVst2Chunk",
                       {"--treble", "0.9", "--bass", "0.1", "--save-chunk", "OUT/p.chunk"},
                       {"p.chunk"},
                       {},
                       vst3BundlePath()},
        SameAsVst2Case{"Vst3Response",
                       {"--response", "OUT/r.svg", "--csv", "OUT/r.csv", "--precision", "64", "--bass", "1"},
                       {"r.csv"},
                       {},
                       vst3BundlePath()},
        SameAsVst2Case{"Vst3Demo",
                       {"--demo", "OUT/demo"},
                       {"demo/demo-default.wav", "demo/demo-bright.wav", "demo/demo-warm.wav", "demo/response.csv"},
                       {},
                       vst3BundlePath()}),
    [](const auto& info) { return std::string(info.param.name); });

// The VST 2.4 build, which run() uses when no --plugin is given, saves a chunk; then each format
// loads it and renders the same input.
TEST_F(FormatTest, Vst3LoadsAChunkTheVst2BuildSaved) {
    write("in.wav", testSignal(2, 44100, 5000));
    // Both values lie away from the default of 0.5, so a chunk that the VST3 build accepted but
    // ignored would give a different render.
    ASSERT_EQ(run({"--treble", "0.2", "--input", "0.6", "--save-chunk", "p.chunk"}).exitStatus, 0);
    ASSERT_EQ(run({"--load-chunk", "p.chunk", "in.wav", "vst2.wav"}).exitStatus, 0);
    const ToolResult result = run({"--plugin", vst3BundlePath(), "--load-chunk", "p.chunk", "in.wav", "vst3.wav"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_TRUE(readBytes("vst3.wav") == readBytes("vst2.wav"));
}

// Setting Treble on the command line shows that the value reaches the plug-in: it has to turn up
// both in the state bytes and in the parameter table.
TEST_F(FormatTest, Vst3ListShowsWhatTheModuleReports) {
    const ToolResult result = run({"--plugin", vst3BundlePath(), "--list", "--treble", "0.7"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    const std::string& out = result.out;
    EXPECT_TRUE(hasLine(out, "Format: +VST3")) << out;
    EXPECT_TRUE(hasLine(out, "Module: +.*/Tonnerell3\\.vst3/Contents/x86_64-linux/Tonnerell3\\.so")) << out;
    EXPECT_TRUE(hasLine(out, "Vendor: +mossglider.*")) << out;
    // A VST3 class ID is 16 bytes, hence 32 hex digits; its form is checked, not its value.
    EXPECT_TRUE(hasLine(out, "Class: +Tonnerell3 \\(Audio Module Class, [0-9A-F]{32}\\)")) << out;
    EXPECT_TRUE(hasLine(out, "Subcategory: +Fx\\|EQ")) << out;
    EXPECT_TRUE(hasLine(out, "Audio: +2 inputs, 2 outputs \\(main buses\\), latency 0 samples, tail 0 samples")) << out;
    EXPECT_TRUE(hasLine(out, "Sample sizes: +32-bit yes, 64-bit yes")) << out;
    // Three little-endian 32-bit floats. The second is the Treble just set: 33 33 33 3f is
    // 0x3f333333, the float nearest to 0.7. The other two are 0x3f000000, the untouched 0.5.
    EXPECT_TRUE(hasLine(out, "State: +12 bytes: 00 00 00 3f 33 33 33 3f 00 00 00 3f")) << out;
    // The float nearest to 0.7 is about 0.69999999. Cut after six decimals it reads 0.699999,
    // where rounding would give 0.700000, so this pattern depends on how the value is turned into
    // text.
    EXPECT_TRUE(hasLine(out, " +1 +Treble +0\\.7 +0\\.699999 +0\\.5 +0 *")) << out;
}

// Bass is set and Input is left alone, so the port rows below show one value that differs from its
// default and one that equals it.
TEST_F(FormatTest, Lv2ListShowsWhatTheDescriptionSays) {
    const ToolResult result = run({"--plugin", lv2BundlePath(), "--list", "--bass", "0.25"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    const std::string& out = result.out;
    EXPECT_TRUE(hasLine(out, "Format: +LV2")) << out;
    EXPECT_TRUE(hasLine(out, "URI: +urn:mossglider:tonnerell3")) << out;
    EXPECT_TRUE(hasLine(out, "Name: +Tonnerell3")) << out;
    EXPECT_TRUE(hasLine(out, "Author: +mossglider")) << out;
    EXPECT_TRUE(hasLine(out, "Class: +EQPlugin")) << out;
    EXPECT_TRUE(hasLine(out, "Audio: +2 inputs, 2 outputs, latency none")) << out;
    // Other optional features may be listed before hardRTCapable, but a required one would fail
    // the test.
    EXPECT_TRUE(hasLine(out, "Features: +required none; optional .*hardRTCapable")) << out;
    // A new preset changes this count and also the block searched for next, which is matched as
    // exact text, column padding included.
    EXPECT_TRUE(hasLine(out, "Presets \\(3\\):")) << out;
    // By URI: lilv's own order follows where its nodes lie in memory.
    EXPECT_NE(out.find("  Bright                  urn:mossglider:tonnerell3:preset:bright\n"
                       "  Default                 urn:mossglider:tonnerell3:preset:default\n"
                       "  Warm                    urn:mossglider:tonnerell3:preset:warm\n"),
              std::string::npos)
        << out;
    EXPECT_TRUE(hasLine(out, " +0 +input +Input +control in +0\\.5 +0\\.5 +0 +1")) << out;
    // The first number follows --bass and the second stays at the default, so the row fails if the
    // two are swapped.
    EXPECT_TRUE(hasLine(out, " +2 +bass +Bass +control in +0\\.25 +0\\.5 +0 +1")) << out;
    EXPECT_TRUE(hasLine(out, " +6 +out_r +Right Out +audio out *")) << out;
    // The VST 2.4 build says which format it is too.
    EXPECT_TRUE(hasLine(run({"--list"}).out, "Format: +VST 2\\.4"));
}

// A bundle named with the slash shell completion adds, or with "/.", is the
// same bundle: it loads and renders the same file.
TEST_F(FormatTest, BundleNamedWithATrailingSlashOrDotLoads) {
    write("in.wav", testSignal(2, 44100, 3000));
    for (const std::string bundle : {vst3BundlePath(), lv2BundlePath()}) {
        // The baseline is rendered anew for each bundle, so every spelling is compared with a
        // render by the same format.
        const ToolResult plain = run({"--plugin", bundle, "--treble", "0.7", "in.wav", "plain.wav"});
        ASSERT_EQ(plain.exitStatus, 0) << plain.err;
        // To std::filesystem, "X.vst3/" has an empty file name and "X.vst3/." has the name ".", so
        // neither shows the bundle's extension until the ending is stripped.
        for (const std::string& spelling : {bundle + "/", bundle + "/.", bundle + "/./"}) {
            const ToolResult result = run({"--plugin", spelling, "--treble", "0.7", "in.wav", "out.wav"});
            // Each spelling writes the same out.wav, so a failed run has to stop the test here;
            // the file from the previous spelling could still be there to match.
            ASSERT_EQ(result.exitStatus, 0) << spelling << ": " << result.err;
            EXPECT_TRUE(readBytes("out.wav") == readBytes("plain.wav")) << spelling;
        }
    }
}

// lilv's own complaints about stray files on LV2_PATH become at most a part
// of the one error line; a relative LV2_PATH works (lilv itself cannot map
// one); with LV2_PATH unset the message says where lilv looked.
TEST_F(FormatTest, Lv2PathFoldersAreReadQuietly) {
    // No run below renders this file. With "." on LV2_PATH, it and notes.txt are the stray entries
    // lilv comes across.
    write("in.wav", testSignal(2, 44100, 2000));
    writeBytes("notes.txt", "not a bundle");
    // Relative to the test's folder, where the tool runs, and not to the directory the test
    // program was started in.
    const std::string relative = std::filesystem::relative(lv2Path(), folder()).string();

    // The folder with the stray files comes first on the path, yet the plug-in must be found and
    // nothing said about them.
    const ToolResult found =
        run({"--plugin", "urn:mossglider:tonnerell3", "--list"}, ToolLimits{-1, false, 0, {"LV2_PATH=.:" + relative}});
    ASSERT_EQ(found.exitStatus, 0) << found.err;
    EXPECT_EQ(found.err, "");

    const ToolResult missing =
        run({"--plugin", "urn:mossglider:nothing", "--list"}, ToolLimits{-1, false, 0, {"LV2_PATH=."}});
    EXPECT_EQ(missing.exitStatus, 1);
    // The first newline is also the last character, so the message is exactly one line.
    EXPECT_EQ(missing.err.find('\n'), missing.err.size() - 1) << missing.err;
    // The "." given above must be reported as the full path of the folder it stood for.
    EXPECT_NE(missing.err.find("on LV2_PATH (" + folder() + ")"), std::string::npos) << missing.err;
    EXPECT_NE(missing.err.find("lilv reported"), std::string::npos) << missing.err;

    // The test's own environment may hold LV2_PATH, so env removes it before starting the tool;
    // the exit status that comes back is the tool's.
    const ToolResult unset =
        runProgram("/usr/bin/env", {"-u", "LV2_PATH", toolPath(), "--plugin", "urn:x:none", "--list"}, folder());
    EXPECT_EQ(unset.exitStatus, 1);
    EXPECT_NE(unset.err.find("in lilv's default places (LV2_PATH is unset): ~/.lv2:"), std::string::npos) << unset.err;
}

// A command that must fail, with the phrases its message has to contain. A case that leaves out
// the last field expects status 1.
struct FormatFailureCase {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> messageParts;
    int exitStatus = 1;  // 2: what the command line asks the plug-in cannot do
};

void PrintTo(const FormatFailureCase& c, std::ostream* out) { *out << c.name; }

class FormatFailure : public SoundFolder, public ::testing::WithParamInterface<FormatFailureCase> {};

TEST_P(FormatFailure, ReportsOneLineAndExits1) {
    const FormatFailureCase& c = GetParam();
    write("in.wav", testSignal(2, 44100, 2000));
    // Twelve bytes is the state size the VST3 listing shows, so the length of the chunk gives no
    // reason to refuse it.
    writeBytes("p.chunk", std::string(12, '\0'));
    std::filesystem::create_directory(path("empty.lv2"));
    // Valid Turtle that declares a prefix and states nothing: the bundle can be read but names no
    // plug-in.
    writeBytes("empty.lv2/manifest.ttl", "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n");
    std::filesystem::create_directory(path("Empty.vst3"));
    // Taken after the last setup file is written, so that the comparison at the end shows whether
    // the failed command left an output behind.
    const std::set<std::string> before = listing();

    const ToolResult result = run(c.args, ToolLimits{-1, false, 0, {"LV2_PATH=" + lv2Path()}});
    EXPECT_EQ(result.exitStatus, c.exitStatus) << result.err;
    // Empty output would pass this line too, both sides then being npos, so every case needs at
    // least one message part to look for.
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
    for (const std::string& part : c.messageParts) EXPECT_NE(result.err.find(part), std::string::npos) << result.err;
    EXPECT_EQ(listing(), before);
}

// The first three cases name a plug-in that loads but cannot do what is asked, hence status 2. The
// others never get as far as a usable plug-in and keep the default of 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatFailure,
    ::testing::Values(
        FormatFailureCase{
            "Lv2SaveChunk", {"--plugin", lv2BundlePath(), "--save-chunk", "x.chunk"}, {"keeps no chunk", "--treble"}, 2},
        FormatFailureCase{"Lv2LoadChunk",
                          {"--plugin", lv2BundlePath(), "--load-chunk", "p.chunk", "in.wav", "out.wav"},
                          {"keeps no chunk"},
                          2},
        FormatFailureCase{"Lv2Precision64",
                          {"--plugin", lv2BundlePath(), "--precision", "64", "in.wav", "out.wav"},
                          {"does not process 64-bit audio"},
                          2},
        FormatFailureCase{
            "Lv2UnknownUri", {"--plugin", "urn:mossglider:nothing", "--list"}, {"urn:mossglider:nothing", "LV2_PATH"}},
        FormatFailureCase{
            "Lv2BundleWithoutAPlugin", {"--plugin", "empty.lv2", "--list"}, {"empty.lv2", "describes no plug-in"}},
        FormatFailureCase{"Vst3BundleWithoutAModule",
                          {"--plugin", "Empty.vst3", "--list"},
                          {"Empty.vst3", "no module", "Contents/x86_64-linux/Empty.so"}},
        FormatFailureCase{
            "Vst3ModuleNamedInsteadOfItsBundle",
            {"--plugin", std::string(vst3BundlePath()) + "/Contents/x86_64-linux/Tonnerell3.so", "--list"},
            {"a VST3 module", "name its .vst3 bundle"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rendertest
