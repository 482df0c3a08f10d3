// Every file loading the plug-in reads is an input of the command, however
// the plug-in was named: the module inside a VST3 bundle, an LV2 bundle's
// binary and Turtle files (by bundle and by URI), the default plug-in. No
// output may be one of them: refused with exit status 2, the file untouched.
#include <filesystem>
#include <functional>

#include "sound_fixture.h"

namespace rendertest {
namespace {

namespace fs = std::filesystem;

struct LoadedFileCase {
    const char* name;
    std::vector<std::string> args;
    std::string kept;  // the plug-in's file the command names as an output
};

void PrintTo(const LoadedFileCase& c, std::ostream* out) { *out << c.name; }

class LoadedFileAsOutput : public SoundFolder, public ::testing::WithParamInterface<LoadedFileCase> {};

TEST_P(LoadedFileAsOutput, IsRefusedAndKept) {
    const LoadedFileCase& c = GetParam();
    write("in.wav", testSignal(2, 44100, 2000));
    fs::copy(vst3BundlePath(), path("V.vst3"), fs::copy_options::recursive);
    fs::create_directory(path("lv2"));
    fs::copy(lv2BundlePath(), path("lv2/L.lv2"), fs::copy_options::recursive);
    const std::string before = readBytes(c.kept);
    ASSERT_FALSE(before.empty());

    const ToolResult result = run(c.args, ToolLimits{-1, false, 0, {"LV2_PATH=" + path("lv2")}});
    EXPECT_EQ(result.exitStatus, 2) << result.err;
    EXPECT_NE(result.err.find("is the same file as --plugin"), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
    EXPECT_TRUE(readBytes(c.kept) == before) << c.kept << " changed";
}

const std::string kVst3Module = "V.vst3/Contents/x86_64-linux/Tonnerell3.so";

INSTANTIATE_TEST_SUITE_P(
    Cases, LoadedFileAsOutput,
    ::testing::Values(
        LoadedFileCase{"Vst3ModuleInsideTheBundle", {"--plugin", "V.vst3", "--save-chunk", kVst3Module}, kVst3Module},
        LoadedFileCase{"Vst3ModuleByAnotherSpelling",
                       {"--plugin", "./V.vst3/", "--save-chunk", "V.vst3/Contents/../Contents/x86_64-linux/Tonnerell3.so"},
                       kVst3Module},
        LoadedFileCase{"Lv2Binary",
                       {"--plugin", "lv2/L.lv2", "-q", "--response", "lv2/L.lv2/Tonnerell3.so"},
                       "lv2/L.lv2/Tonnerell3.so"},
        LoadedFileCase{"Lv2Manifest",
                       {"--plugin", "lv2/L.lv2", "-q", "--format", "wav:pcm16", "in.wav", "lv2/L.lv2/manifest.ttl"},
                       "lv2/L.lv2/manifest.ttl"},
        LoadedFileCase{"Lv2PresetsFile",
                       {"--plugin", "lv2/L.lv2", "-q", "--response", "r.svg", "--csv", "lv2/L.lv2/presets.ttl"},
                       "lv2/L.lv2/presets.ttl"},
        LoadedFileCase{"Lv2DescriptionByUri",
                       {"--plugin", "urn:mossglider:tonnerell3", "-q", "--response", "lv2/L.lv2/Tonnerell3.ttl"},
                       "lv2/L.lv2/Tonnerell3.ttl"},
        LoadedFileCase{"Lv2BinaryByUri",
                       {"--plugin", "urn:mossglider:tonnerell3", "-q", "--format", "au:pcm16", "in.wav",
                        "lv2/L.lv2/Tonnerell3.so"},
                       "lv2/L.lv2/Tonnerell3.so"}),
    [](const auto& info) { return std::string(info.param.name); });

// A copy of the tool beside its default plug-in, in the build tree's
// layout: with no --plugin, that library is an input too.
TEST_F(LoadedFileAsOutput, DefaultPluginIsAnInput) {
    fs::create_directories(path("tree/host"));
    fs::create_directories(path("tree/shells/vst2"));
    fs::copy_file(toolPath(), path("tree/host/tonnerell3-render"));
    fs::copy_file(pluginPath(), path("tree/shells/vst2/Tonnerell3.so"));
    const std::string before = readBytes("tree/shells/vst2/Tonnerell3.so");

    const ToolResult result =
        runProgram(path("tree/host/tonnerell3-render"), {"--save-chunk", "tree/shells/vst2/Tonnerell3.so"}, folder());
    EXPECT_EQ(result.exitStatus, 2) << result.err;
    EXPECT_NE(result.err.find("is the same file as the default plug-in"), std::string::npos) << result.err;
    EXPECT_TRUE(readBytes("tree/shells/vst2/Tonnerell3.so") == before);
    // Another file beside it is written as usual.
    EXPECT_EQ(runProgram(path("tree/host/tonnerell3-render"), {"--save-chunk", "tree/shells/vst2/x.chunk"}, folder())
                  .exitStatus,
              0);
}

}  // namespace
}  // namespace rendertest
