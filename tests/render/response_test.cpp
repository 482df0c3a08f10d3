// --response measures the effect's magnitude response and plots it.
#include <cmath>
#include <fstream>
#include <sstream>

#include "sound_fixture.h"

namespace rendertest {
namespace {

using ResponseTest = SoundFolder;

// decibels[c][i] belongs to frequencies[i], and columns[c + 1] names curve c, because the first
// column is the frequency.
struct ResponseTable {
    std::vector<std::string> columns;
    std::vector<double> frequencies;
    std::vector<std::vector<double>> decibels;  // per curve

    // The curve's level at the measured frequency nearest to hz.
    double at(std::size_t curve, double hz) const {
        // Nearness is judged by ratio, not by difference in Hz. For hz = 100 with rows at 80 and
        // 121, the logarithms are about 0.22 and 0.19, so 121 wins although 80 is closer in Hz.
        // The table must have at least one row, since best starts at index 0.
        std::size_t best = 0;
        for (std::size_t i = 0; i < frequencies.size(); ++i)
            if (std::abs(std::log(frequencies[i] / hz)) < std::abs(std::log(frequencies[best] / hz))) best = i;
        return decibels[curve][best];
    }
};

// Header cells may be quoted; number cells never are.
std::vector<std::string> headerCells(const std::string& line) {
    // Starting with one empty cell keeps back() valid, and an empty line gives one empty cell
    // rather than none.
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Inside quotes a doubled quote stands for one literal quote. This has to be tested before
        // the plain quote below, which would otherwise close and reopen the cell and lose the
        // character: "a""b" must give a"b.
        if (c == '"' && quoted && i + 1 < line.size() && line[i + 1] == '"') {
            cells.back() += '"';
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            // Only a comma outside quotes ends a cell, so frequency_hz,"treble 1, bass 0.5 (dB)"
            // gives two cells, not three.
            cells.emplace_back();
        } else {
            cells.back() += c;
        }
    }
    return cells;
}

ResponseTable parseCsv(const std::string& text) {
    ResponseTable table;
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line);
    table.columns = headerCells(line);
    // One curve for each column after the frequency. headerCells returns at least one cell, so the
    // subtraction cannot wrap around.
    table.decibels.resize(table.columns.size() - 1);
    while (std::getline(lines, line)) {
        std::istringstream row(line);
        std::string cell;
        std::getline(row, cell, ',');
        // std::stod throws on text that is not a number, so a blank line or a stray word fails the
        // test instead of being read as 0.
        table.frequencies.push_back(std::stod(cell));
        for (auto& curve : table.decibels) {
            std::getline(row, cell, ',');
            curve.push_back(std::stod(cell));
        }
    }
    return table;
}

TEST_F(ResponseTest, DefaultIsFlatWithinATenthOfADecibelUpTo10kHz) {
    for (const char* precision : {"32", "64"}) {
        const ToolResult result = run({"--response", "flat.svg", "--csv", "flat.csv", "--precision", precision});
        ASSERT_EQ(result.exitStatus, 0) << result.err;
        const ResponseTable table = parseCsv(readBytes("flat.csv"));
        ASSERT_EQ(table.columns, (std::vector<std::string>{"frequency_hz", "default (dB)"}));
        ASSERT_GT(table.frequencies.size(), 200u);
        // These two bounds make sure the sweep spans the audible range; otherwise the loop below
        // could pass on a table that covers little of it.
        EXPECT_LT(table.frequencies.front(), 21.0);
        EXPECT_GT(table.frequencies.back(), 19900.0);
        for (std::size_t i = 0; i < table.frequencies.size(); ++i) {
            // Stopping at the first row above 10 kHz relies on the rows being in ascending order
            // of frequency.
            if (table.frequencies[i] > 10000.0) break;
            EXPECT_LT(std::abs(table.decibels[0][i]), 0.1) << table.frequencies[i] << " Hz, precision " << precision;
        }
    }
}

// Overlaid settings: treble 1 lifts 10 kHz well above 100 Hz, bass 1 the
// other way round, and the plot shows all three curves.
TEST_F(ResponseTest, TrebleAndBassTiltTheResponse) {
    // Repeating an option already given starts the next curve, so these six options make three
    // curves of one treble and one bass value each, as the column names below confirm.
    const ToolResult result = run({"--response", "tilt.svg", "--csv", "tilt.csv", "--treble", "0.5", "--bass", "0.5",
                                   "--treble", "1", "--bass", "0.5", "--treble", "0.5", "--bass", "1"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    const ResponseTable table = parseCsv(readBytes("tilt.csv"));
    ASSERT_EQ(table.columns, (std::vector<std::string>{"frequency_hz", "treble 0.5, bass 0.5 (dB)",
                                                       "treble 1, bass 0.5 (dB)", "treble 0.5, bass 1 (dB)"}));
    EXPECT_NEAR(table.at(0, 100), 0.0, 0.1);
    EXPECT_NEAR(table.at(0, 10000), 0.0, 0.1);
    // Both levels come from the same curve, so a gain common to all frequencies cancels out and
    // only the tilt is tested.
    EXPECT_GT(table.at(1, 10000), table.at(1, 100) + 10.0);
    EXPECT_GT(table.at(2, 100), table.at(2, 10000) + 5.0);

    const std::string svg = readBytes("tilt.svg");
    // With a start position of 0, rfind can match only at the beginning, which makes this a
    // starts-with test.
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    EXPECT_NE(svg.find(">Frequency (Hz)</text>"), std::string::npos);
    EXPECT_NE(svg.find(">Magnitude (dB)</text>"), std::string::npos);
    EXPECT_NE(svg.find(">treble 1, bass 0.5</text>"), std::string::npos);
    std::size_t curves = 0;
    // Each search resumes one character past the last match, so every path element with this
    // opening is counted, and the plot may use it for nothing but curves.
    for (std::size_t at = svg.find("<path d="); at != std::string::npos; at = svg.find("<path d=", at + 1)) ++curves;
    EXPECT_EQ(curves, 3u);
}

TEST_F(ResponseTest, RateAndLabelOptions) {
    const ToolResult result =
        run({"--response", "r.svg", "--csv", "r.csv", "--rate", "96000", "--treble", "1", "--label", "bright"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    const ResponseTable table = parseCsv(readBytes("r.csv"));
    EXPECT_EQ(table.columns, (std::vector<std::string>{"frequency_hz", "bright (dB)"}));
    EXPECT_NE(readBytes("r.svg").find("at 96000 Hz"), std::string::npos);
    // The treble band's corner is a fixed frequency in Hz, so the lift sits
    // at the same place whatever the rate.
    EXPECT_GT(table.at(0, 10000), table.at(0, 100) + 10.0);
}

}  // namespace
}  // namespace rendertest
