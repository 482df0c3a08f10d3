// The progress bar: drawn on a terminal for long files, never otherwise.
#include "sound_fixture.h"

namespace rendertest {
namespace {

using ProgressTest = SoundFolder;

TEST_F(ProgressTest, ShownOnATerminalForLongFilesOnly) {
    write("long.wav", testSignal(2, 8000, 6 * 8000));
    write("short.wav", testSignal(2, 8000, 2 * 8000));

    const ToolResult shown = run({"long.wav", "out1.wav"}, ToolLimits{-1, true});
    EXPECT_EQ(shown.exitStatus, 0) << shown.err;
    EXPECT_NE(shown.err.find("rendering ["), std::string::npos) << shown.err;
    EXPECT_NE(shown.err.find("100%"), std::string::npos) << shown.err;

    const ToolResult quiet = run({"--quiet", "long.wav", "out2.wav"}, ToolLimits{-1, true});
    EXPECT_EQ(quiet.exitStatus, 0);
    EXPECT_EQ(quiet.err, "");

    const ToolResult brief = run({"short.wav", "out3.wav"}, ToolLimits{-1, true});
    EXPECT_EQ(brief.exitStatus, 0);
    EXPECT_EQ(brief.err, "");

    // Not a terminal: silent even for a long file.
    const ToolResult piped = run({"long.wav", "out4.wav"});
    EXPECT_EQ(piped.exitStatus, 0);
    EXPECT_EQ(piped.err, "");
}

}  // namespace
}  // namespace rendertest
