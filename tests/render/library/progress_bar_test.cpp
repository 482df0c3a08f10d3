// The progress bar's width for a terminal and a label: the whole line stays
// one column short of the terminal's width, the bar at most 40 cells.
#include <gtest/gtest.h>

#include <string>

#include "files/progress_bar.h"

namespace render {
namespace {

struct WidthCase {
    int columns;
    std::size_t labelLength;
    int cells;
};

class BarWidth : public ::testing::TestWithParam<WidthCase> {};

TEST_P(BarWidth, FitsTheTerminal) {
    const WidthCase& c = GetParam();
    EXPECT_EQ(ProgressBar::barWidth(c.columns, c.labelLength), c.cells);
    if (c.cells > 0) {
        // "LABEL [BAR] 100%" with one column free.
        EXPECT_LE(static_cast<int>(c.labelLength + std::string(" [] 100%").size()) + c.cells, c.columns - 1);
    }
}

// "rendering" has 9 characters: 17 columns besides the bar, and one free.
INSTANTIATE_TEST_SUITE_P(Terminals, BarWidth,
                         ::testing::Values(WidthCase{200, 9, 40}, WidthCase{58, 9, 40}, WidthCase{57, 9, 39},
                                           WidthCase{19, 9, 1}, WidthCase{18, 9, 0}, WidthCase{1, 9, 0},
                                           WidthCase{0, 9, 0}, WidthCase{80, 60, 11}, WidthCase{80, 0, 40}));

}  // namespace
}  // namespace render
