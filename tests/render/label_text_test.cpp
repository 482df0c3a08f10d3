// Whatever bytes a --label holds, the table and the picture stay
// well-formed: a line end in a label is quoted in the CSV, and control
// characters and bytes that are not UTF-8 become U+FFFD in the SVG.
#include "sound_fixture.h"

namespace rendertest {
namespace {

using LabelText = SoundFolder;

TEST_F(LabelText, KeepsTheCsvAndTheSvgWellFormed) {
    const ToolResult result = run({"--response", "r.svg", "--csv", "r.csv", "--treble", "0.2", "--treble", "0.8",
                                   "--label", "two\nlines", "--label", "a\x01z \xe4"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    const std::string csv = readBytes("r.csv");
    EXPECT_EQ(csv.substr(0, csv.find(" (dB)\n") + 6), "frequency_hz,\"two\nlines (dB)\",a\x01z \xe4 (dB)\n");

    const std::string svg = readBytes("r.svg");
    EXPECT_NE(svg.find(">a\uFFFDz \uFFFD</text>"), std::string::npos);
    EXPECT_EQ(svg.find('\x01'), std::string::npos);
    const ToolResult converted = runProgram("/bin/sh", {"-c", "rsvg-convert r.svg -o r.png"}, folder());
    EXPECT_EQ(converted.exitStatus, 0) << "rsvg-convert: " << converted.err;
}

}  // namespace
}  // namespace rendertest
