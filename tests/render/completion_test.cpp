// The bash completion the package installs: run in bash the way bash runs
// it, with the built tool as the program being completed.
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>

#include "sound_fixture.h"

namespace rendertest {
namespace {

using CompletionTest = SoundFolder;

// What the completion offers for the words of a command line, the last one
// being completed; one offer per line.
std::string offers(const std::string& folder, const std::vector<std::string>& words) {
    std::vector<std::string> args{"-c",
                                  "source \"$0\" && COMP_WORDS=(\"$@\") && COMP_CWORD=$(($# - 1)) && "
                                  "_tonnerell3_render && printf '%s\\n' \"${COMPREPLY[@]}\" | sort",
                                  RENDER_COMPLETION_PATH, toolPath()};
    args.insert(args.end(), words.begin(), words.end());
    const ToolResult result = runProgram("/bin/bash", args, folder);
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.err, "");
    return result.out;
}

// Every option the help lists, whatever part of the tool added it, and no
// other word of the help that looks like one.
TEST_F(CompletionTest, OffersEveryOptionOfTheHelp) {
    const ToolResult help = runTool({"--help"}, folder());
    ASSERT_EQ(help.exitStatus, 0);
    std::istringstream lines(help.out);
    const std::regex optionLine("^  (-[-a-z].*)");
    const std::regex option("(^|[ ,])(--?[a-z][-a-z0-9]*)");
    std::set<std::string> listed;
    for (std::string line; std::getline(lines, line);) {
        std::smatch found;
        if (!std::regex_match(line, found, optionLine)) continue;
        const std::string head = found[1].str().substr(0, found[1].str().find("  "));  // the option column
        for (std::sregex_iterator it(head.begin(), head.end(), option), end; it != end; ++it)
            listed.insert((*it)[2].str());
    }
    std::istringstream offeredLines(offers(folder(), {"-"}));
    std::set<std::string> offered;
    for (std::string line; std::getline(offeredLines, line);) offered.insert(line);
    EXPECT_EQ(offered, listed);
    EXPECT_GT(listed.size(), 20u);
}

TEST_F(CompletionTest, CompletesValuesAfterTheirOptions) {
    write("in.wav", testSignal(2, 44100, 10));
    std::filesystem::create_directory(path("ins"));
    struct Case {
        std::vector<std::string> words;
        std::string offers;
    };
    const Case cases[] = {
        {{"--output-d"}, "--output-dir\n"},
        {{"--js"}, "--json\n"},
        {{"--precision", ""}, "32\n64\n"},
        {{"--format", "fl"}, "flac:\nfloat\n"},
        {{"--format", "flac:pcm2"}, "flac:pcm24\n"},
        // bash splits "flac:pcm2" at the colon.
        {{"--format", "flac", ":", "pcm2"}, "pcm24\n"},
        {{"--output-dir", "in"}, "ins\n"},
        {{"--demo", "in"}, "ins\n"},
        {{"--jobs", ""}, "\n"},
        {{"--preset", ""}, "\n"},
        {{"--treble", "0.7", "i"}, "in.wav\nins\n"},
        {{"--response", "i"}, "in.wav\nins\n"},
        {{"-q", "i"}, "in.wav\nins\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words{"tonnerell3-render"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        EXPECT_EQ(offers(folder(), words), c.offers) << c.words.back();
    }
}

}  // namespace
}  // namespace rendertest
