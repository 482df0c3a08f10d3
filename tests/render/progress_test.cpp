// The progress bar: drawn on a terminal for long files, never otherwise;
// every frame fits the terminal's width on one line and is filled as far
// as its percentage says.
#include <regex>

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

struct WidthCase {
    int columns;
    int barCells;  // 0: no bar
    bool label;
};

void PrintTo(const WidthCase& c, std::ostream* out) { *out << c.columns << " columns"; }

class ProgressWidth : public SoundFolder, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(ProgressWidth, EveryFrameFitsAndIsFilledToItsPercentage) {
    const WidthCase& c = GetParam();
    write("long.wav", testSignal(2, 8000, 6 * 8000));
    // Small blocks, so that every percentage is drawn.
    const ToolResult result = run({"--block-size", "64", "long.wav", "out.wav"}, ToolLimits{-1, true, c.columns});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    ASSERT_GE(result.err.size(), 2u);
    // The terminal turns the final newline into CR LF.
    ASSERT_EQ(result.err.substr(result.err.size() - 2), "\r\n");
    const std::string frames = result.err.substr(0, result.err.size() - 2);

    const std::regex withBar(R"(rendering \[(#*)(\.*)\] +(\d+)%)");
    const std::regex numberOnly(c.label ? R"(rendering +(\d+)%)" : R"( *(\d+)%)");
    int previous = -1;
    int drawn = 0;
    std::size_t start = 0;
    while (start < frames.size()) {
        ASSERT_EQ(frames[start], '\r');
        const std::size_t end = std::min(frames.find('\r', start + 1), frames.size());
        const std::string frame = frames.substr(start + 1, end - start - 1);
        start = end;
        EXPECT_LE(static_cast<int>(frame.size()), c.columns - 1) << "'" << frame << "' wraps";
        std::smatch parts;
        int percent = 0;
        if (c.barCells > 0) {
            ASSERT_TRUE(std::regex_match(frame, parts, withBar)) << "'" << frame << "'";
            percent = std::stoi(parts[3]);
            EXPECT_EQ(static_cast<int>(parts[1].length() + parts[2].length()), c.barCells) << frame;
            EXPECT_EQ(static_cast<int>(parts[1].length()), percent * c.barCells / 100) << frame;
        } else {
            ASSERT_TRUE(std::regex_match(frame, parts, numberOnly)) << "'" << frame << "'";
            percent = std::stoi(parts[1]);
        }
        EXPECT_GT(percent, previous) << frame;
        previous = percent;
        ++drawn;
    }
    EXPECT_EQ(previous, 100);
    EXPECT_GT(drawn, 90) << "most percentages are drawn";
}

// "rendering [" + bar + "] 100%" takes 17 columns besides the bar, one more
// stays free so the cursor never wraps; the bar is at most 40 cells, and
// below 15 columns even the label goes.
INSTANTIATE_TEST_SUITE_P(Terminals, ProgressWidth,
                         ::testing::Values(WidthCase{200, 40, true}, WidthCase{80, 40, true}, WidthCase{58, 40, true},
                                           WidthCase{57, 39, true}, WidthCase{30, 12, true}, WidthCase{19, 1, true},
                                           WidthCase{18, 0, true}, WidthCase{15, 0, true}, WidthCase{14, 0, false}),
                         [](const auto& info) { return std::to_string(info.param.columns) + "Columns"; });

}  // namespace
}  // namespace rendertest
