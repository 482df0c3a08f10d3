// What --overwrite allows beside rendering onto the input: a side output
// (--save-chunk, --response, --csv) replacing a sound file, and a preset
// saved onto the one loaded. Files that are no sound files are replaced
// without it, as before.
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

}  // namespace
}  // namespace rendertest
