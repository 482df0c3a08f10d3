// The command line parsed directly: the settings table's options pair up
// into curves, and the limits the help prints are the ones enforced.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/errors.h"
#include "cli/options.h"
#include "cli/usage_text.h"

namespace render {
namespace {

// Command lines are given as word lists, and either the resulting Options or the text of the
// UsageError is compared. parse supplies the program name that argv begins with; refusal wraps it
// and turns the outcome into a string. Limits are taken from the constants the program itself
// uses, so the parser and the help text are held to the same numbers.
Options parse(std::vector<const char*> words) {
    words.insert(words.begin(), "tonnerell3-render");
    return parseOptions(static_cast<int>(words.size()), words.data());
}

// Returning a word for success lets one comparison cover both outcomes: a command line wrongly
// taken shows up as "accepted" against the expected message. Exceptions other than UsageError pass
// through and fail the test.
std::string refusal(std::vector<const char*> words) {
    try {
        parse(std::move(words));
    } catch (const UsageError& error) {
        return error.what();
    }
    return "accepted";
}

TEST(ParseOptions, ASettingGivenOnceAppliesToEveryCurve) {
    // Two --treble values make two curves, and the single --bass is copied to both. --input is
    // absent and stays empty instead of getting a default.
    const Options options = parse({"--response", "r.svg", "--treble", "0", "--treble", "1", "--bass", "0.25"});
    ASSERT_EQ(options.settings.size(), 2u);
    EXPECT_EQ(options.settings[0].treble, 0.0f);
    EXPECT_EQ(options.settings[1].treble, 1.0f);
    EXPECT_EQ(options.settings[0].bass, 0.25f);
    EXPECT_EQ(options.settings[1].bass, 0.25f);
    EXPECT_FALSE(options.settings[1].input.has_value());
}

TEST(ParseOptions, SettingsRefusedInTheirOwnWords) {
    EXPECT_EQ(refusal({"--bass", "0.1", "--bass", "0.2", "in.wav", "out.wav"}),
              "--bass given more than once (only --response overlays settings)");
    // The option given most often sets the number of curves, here three from --treble. Two --input
    // values are neither one for all nor one each, so they cannot be paired.
    EXPECT_EQ(refusal({"--response", "r.svg", "--input", "0", "--input", "1", "--treble", "0", "--treble", "0.5",
                       "--treble", "1"}),
              "--input given 2 times for 3 curves: give it once or once per curve");
    EXPECT_EQ(refusal({"--input", "1.5", "--list"}), "--input '1.5': out of range: settings go from 0 to 1");
    EXPECT_EQ(refusal({"--demo", "d", "--treble", "0.5"}),
              "--demo renders its own settings: leave out --input, --treble, --bass and --load-chunk");
}

// An option of one value given twice is refused, whichever spelling, so
// that no second value silently replaces the first; flags and the options
// that are lists may be repeated.
TEST(ParseOptions, OneValueOptionsGivenTwiceAreRefused) {
    const std::vector<std::vector<const char*>> twice = {
        {"--preset", "A", "--preset", "B", "--list"},
        {"--load-preset", "x.fxp", "--load-preset", "y.fxp", "--list"},
        {"--save-chunk", "a", "--save-chunk=b"},
        {"--plugin", "a.so", "--plugin", "b.so", "--list"},
        {"--output-dir", "a", "--output-dir", "b", "in.wav"},
        {"--block-size", "64", "--block-size", "64", "--list"},
    };
    for (const std::vector<const char*>& words : twice) {
        EXPECT_EQ(refusal(words), std::string(words[0]) + " given more than once: it takes one value") << words[0];
    }
    EXPECT_EQ(refusal({"-q", "--quiet", "--param", "treble=1", "--param", "bass=0", "--list"}), "accepted");
}

// The plot is SVG whatever its name: a name of another picture is refused.
TEST(ParseOptions, ResponseNamedAsAnotherPictureIsRefused) {
    EXPECT_EQ(refusal({"--response", "out.PNG"}),
              "--response 'out.PNG': the plot is written as SVG only: name a .svg file (rsvg-convert makes a png of "
              "it)");
    EXPECT_EQ(refusal({"--response", "plot.pdf"}).rfind("--response 'plot.pdf': the plot is written as SVG only", 0),
              0u);
    EXPECT_EQ(refusal({"--response", "r.SVG"}), "accepted");
}

TEST(ParseOptions, TheLargestBlockIsTheOneTheHelpNames) {
    const std::string largest = std::to_string(kLargestBlock);
    // --list makes the command line complete without input and output files, so only the block
    // size is under test.
    EXPECT_EQ(parse({"--block-size", largest.c_str(), "--list"}).blockSize, kLargestBlock);
    const std::string beyond = std::to_string(kLargestBlock + 1);
    EXPECT_EQ(refusal({"--block-size", beyond.c_str(), "--list"}),
              "--block-size '" + beyond + "': expected a whole number from 1 to " + largest);
    // The expected sentence is built from the constant, so changing the limit without the help
    // following it fails here.
    EXPECT_NE(usageText().find("frames per process call, 1 to " + largest + " (default 512)"), std::string::npos);
    EXPECT_NE(usageText().find("chunks of more than " + std::to_string(kLargestChunk) + " bytes are refused"),
              std::string::npos);
    EXPECT_NE(usageText().find("  --input V, --treble V, --bass V\n"), std::string::npos);
}

// The option list of --help, as help2man and the bash completion read it:
// the option column of each line "  --name VALUE, -n VALUE  help" before the
// containers, one {name, value} per name.
std::vector<std::pair<std::string, std::string>> listedOptions() {
    std::vector<std::pair<std::string, std::string>> listed;
    std::istringstream lines(usageText());
    for (std::string line; std::getline(lines, line) && line != "Containers and encodings:";) {
        if (line.rfind("  -", 0) != 0) continue;
        std::istringstream column(line.substr(2, line.find("  ", 2) - 2));
        for (std::string entry; std::getline(column, entry, ',');) {
            std::istringstream words(entry);
            std::string name, value;
            words >> name >> value;
            listed.emplace_back(name, value);
        }
    }
    return listed;
}

// Each option the list shows is one the parser takes, with a value exactly
// where the list shows one.
TEST(OptionList, EveryOptionListedIsTakenAsShown) {
    const auto listed = listedOptions();
    EXPECT_GT(listed.size(), 25u);
    for (const auto& [name, value] : listed) {
        std::vector<const char*> words{name.c_str()};
        if (!value.empty()) words.push_back("x");
        const std::string answer = refusal(words);
        EXPECT_EQ(answer.find("unknown option"), std::string::npos) << name << ": " << answer;
        EXPECT_EQ(answer.find("needs a value"), std::string::npos) << name << ": " << answer;
        if (!value.empty()) {
            EXPECT_NE(refusal({name.c_str()}).find(name + " needs a value"), std::string::npos) << name;
        }
    }
}

// The help names no option anywhere (usage lines, other options' help,
// notes) that its option list leaves out.
TEST(OptionList, EveryOptionTheHelpNamesIsListed) {
    std::set<std::string> names;
    for (const auto& entry : listedOptions()) names.insert(entry.first);
    const std::string help = usageText();
    const std::regex option("--[a-z][-a-z0-9]*");
    for (std::sregex_iterator it(help.begin(), help.end(), option), end; it != end; ++it)
        EXPECT_EQ(names.count(it->str()), 1u) << it->str();
}

}  // namespace
}  // namespace render
