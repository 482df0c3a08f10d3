// A batch's command line and the outputs it plans, before any file is
// opened: names kept, the extension from --format, one output per name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/errors.h"
#include "cli/options.h"
#include "commands/batch_command.h"

namespace render {
namespace {

// Puts a program name in front because parseOptions takes its words in the shape of argc and argv.
// The vector is this function's own copy, so the insertion leaves the caller's list alone.
Options parse(std::vector<const char*> words) {
    words.insert(words.begin(), "tonnerell3-render");
    return parseOptions(static_cast<int>(words.size()), words.data());
}

// Each row is joined to the folder "out". The directory of the input is dropped, and its extension
// changes only where the format names another container.
TEST(BatchOutputPath, KeepsTheNameAndTakesTheContainerOfFormat) {
    struct Case {
        const char* input;
        const char* format;
        const char* output;
    };
    // "pcm24" names an encoding and no container, so a.WAV keeps even its capitals. In take.2.aiff
    // only the part after the last dot is replaced, giving take.2.flac, and the leading dot of
    // .hidden starts no extension.
    const Case cases[] = {
        {"in/a.wav", "", "out/a.wav"},
        {"in/a.WAV", "pcm24", "out/a.WAV"},
        {"/abs/b.flac", "WAV:float", "out/b.wav"},
        {"take.2.aiff", "flac:pcm16", "out/take.2.flac"},
        {"in/a.wav", "flac", "out/a.flac"},
        {"in/a.wav", "AIF", "out/a.aif"},
        {"noextension", "caf:pcm24", "out/noextension.caf"},
        {".hidden", "", "out/.hidden"},
    };
    for (const Case& c : cases) EXPECT_EQ(batchOutputPath("out", c.input, c.format), c.output) << c.input;
}

TEST(BatchRenders, EachFileIsASingleRenderWithoutABar) {
    const Options options = parse({"--treble", "0.7", "--format", "flac:pcm16", "--output-dir", "out", "--jobs",
                                   "3", "a.wav", "sub/b.aiff"});
    ASSERT_EQ(options.mode, Mode::Batch);
    EXPECT_EQ(options.jobs, 3);
    const std::vector<Options> renders = batchRenders(options);
    ASSERT_EQ(renders.size(), 2u);
    EXPECT_EQ(renders[1].mode, Mode::Render);
    EXPECT_EQ(renders[1].inputPath, "sub/b.aiff");
    EXPECT_EQ(renders[1].outputPath, "out/b.flac");
    EXPECT_EQ(renders[1].outputFormat.name, "flac");
    EXPECT_EQ(renders[1].settings.at(0).treble, 0.7f);
    EXPECT_TRUE(renders[1].quiet);
    EXPECT_EQ(batchJobs(options, 2), 2);  // never more jobs than files
    EXPECT_EQ(batchJobs(options, 5), 3);
    // Only a lower bound can be checked here, since the number of cores differs between machines.
    EXPECT_GE(batchJobs(parse({"--output-dir", "out", "a.wav"}), 100), 1);  // by default one per core
}

// Both inputs would become out/x.wav. Parsing stands outside EXPECT_THROW, so the refusal has to
// come from batchRenders, which sees the planned names.
TEST(BatchRenders, RefusesTwoInputsOfOneName) {
    const Options options = parse({"--output-dir", "out", "a/x.wav", "b/x.wav"});
    EXPECT_THROW(batchRenders(options), UsageError);
}

}  // namespace
}  // namespace render
