// What --overwrite allows beside rendering onto the input: a side output
// (--save-chunk, --response, --csv) replacing a sound file, and a preset
// saved onto the one loaded. Files that are no sound files are replaced
// without it, as before. --no-clobber replaces nothing.
#include <filesystem>

#include "sound_fixture.h"

namespace rendertest {
namespace {

struct ReplaceCase {
    const char* name;
    const char* existing;  // a file there before: a sound file when it ends in .wav
    std::vector<std::string> args;
    std::string startOfNewContent;
    std::size_t newSize = 0;  // 0: any
};

void PrintTo(const ReplaceCase& c, std::ostream* out) { *out << c.name; }

class Replace : public SoundFolder, public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(Replace, WritesTheNewFile) {
    const ReplaceCase& c = GetParam();
    const std::string existing = c.existing;
    if (existing.ends_with(".wav"))
        write(existing, testSignal(2, 44100, 1000));
    else
        writeBytes(existing, std::string(12, '\0'));
    const std::string before = readBytes(existing);

    const ToolResult result = run(c.args);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const std::string after = readBytes(existing);
    EXPECT_NE(after, before);
    EXPECT_EQ(after.rfind(c.startOfNewContent, 0), 0u) << after.substr(0, 40);
    if (c.newSize > 0) {
        EXPECT_EQ(after.size(), c.newSize);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Replace,
    ::testing::Values(ReplaceCase{"ChunkOverASoundFile", "in.wav", {"--save-chunk", "in.wav", "--overwrite"}, "", 12},
                      ReplaceCase{"PlotOverASoundFile", "in.wav", {"--response", "in.wav", "--overwrite"}, "<?xml"},
                      ReplaceCase{"TableOverASoundFile",
                                  "in.wav",
                                  {"--response", "r.svg", "--csv", "in.wav", "--overwrite"},
                                  "frequency"},
                      ReplaceCase{"PresetRewrittenInPlace",
                                  "p.chunk",
                                  {"--load-chunk", "p.chunk", "--treble", "1", "--save-chunk", "./p.chunk",
                                   "--overwrite"},
                                  "",
                                  12},
                      ReplaceCase{"PlotOverAnotherFile", "r.svg", {"--response", "r.svg"}, "<?xml"}),
    [](const auto& info) { return std::string(info.param.name); });

struct KeepCase {
    const char* name;
    std::vector<std::string> args;  // run where in.wav, taken.wav and taken.chunk exist
    std::string message;            // the whole of stderr; empty: the command succeeds
};

void PrintTo(const KeepCase& c, std::ostream* out) { *out << c.name; }

class NoClobber : public SoundFolder, public ::testing::WithParamInterface<KeepCase> {};

// --no-clobber refuses, before any work, a command that would replace a
// file there: exit 2, every file as it was; what replaces nothing runs.
TEST_P(NoClobber, KeepsEveryFileThere) {
    const KeepCase& c = GetParam();
    write("in.wav", testSignal(2, 44100, 1000));
    write("taken.wav", testSignal(1, 8000, 100));
    writeBytes("taken.chunk", "twelve bytes");
    std::filesystem::create_directory(path("out"));
    write("out/taken.wav", testSignal(1, 8000, 100));
    writeBytes("out/response.csv", "a table");
    const std::set<std::string> before = listing();
    const std::string taken = readBytes("taken.wav");

    const ToolResult result = run(c.args);
    if (c.message.empty()) {
        EXPECT_EQ(result.exitStatus, 0) << result.err;
        EXPECT_EQ(result.err, "");
        EXPECT_NE(listing(), before);
    } else {
        EXPECT_EQ(result.exitStatus, 2) << result.err;
        EXPECT_EQ(result.err, "tonnerell3-render: " + c.message + "\n");
        EXPECT_EQ(listing(), before);
    }
    EXPECT_EQ(readBytes("taken.wav"), taken);
    EXPECT_EQ(readBytes("taken.chunk"), "twelve bytes");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoClobber,
    ::testing::Values(
        KeepCase{"Output", {"--no-clobber", "in.wav", "taken.wav"}, "taken.wav: exists, and --no-clobber keeps it (OUTPUT)"},
        // INPUT and OUTPUT swapped by mistake: the file named first stays.
        KeepCase{"SwappedFiles", {"-n", "taken.wav", "in.wav"}, "in.wav: exists, and --no-clobber keeps it (OUTPUT)"},
        KeepCase{"SideOutput",
                 {"-n", "--save-chunk", "taken.chunk", "in.wav", "new.wav"},
                 "taken.chunk: exists, and --no-clobber keeps it (--save-chunk)"},
        KeepCase{"Plot", {"-n", "--response", "r.svg", "--csv", "taken.chunk"},
                 "taken.chunk: exists, and --no-clobber keeps it (--csv)"},
        KeepCase{"BatchOutput",
                 {"-n", "--output-dir", "out", "in.wav", "taken.wav"},
                 "out/taken.wav: exists, and --no-clobber keeps it (--output-dir)"},
        // OUTPUT onto INPUT (which --overwrite would allow) is kept by --no-clobber.
        KeepCase{"OutputOntoInput", {"-n", "taken.wav", "taken.wav"}, "taken.wav: exists, and --no-clobber keeps it (OUTPUT)"},
        // --demo checks its own names; the refusal names --no-clobber.
        KeepCase{"DemoFile", {"-n", "--demo", "out"}, "out/response.csv: exists, and --no-clobber keeps it (--demo)"},
        KeepCase{"WithOverwrite", {"-n", "--overwrite", "in.wav", "new.wav"}, "give one of --overwrite and --no-clobber"},
        KeepCase{"NewOutput", {"--no-clobber", "in.wav", "new.wav"}, ""},
        KeepCase{"NewBatchOutput", {"-n", "-q", "--output-dir", "new", "in.wav"}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rendertest
