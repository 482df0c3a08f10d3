// A curve's default legend text is the settings it was measured with,
// including those a loaded chunk or preset file, an LV2 preset or --param
// brought; --label still wins.
#include <sstream>

#include "settings_chunk_model.h"
#include "sound_fixture.h"

namespace rendertest {
namespace {

// One row of the table below. plugin goes ahead of options on the command line, and label is
// expected word for word in both the CSV heading and the SVG legend.
struct LabelCase {
    const char* name;
    std::vector<std::string> options;
    std::vector<std::string> plugin;  // --plugin and its value, or none for the VST 2.4 build
    std::string label;
};

void PrintTo(const LabelCase& c, std::ostream* out) { *out << c.name; }

class ResponseLabel : public SoundFolder, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(ResponseLabel, NamesTheSettingsUsed) {
    const LabelCase& c = GetParam();
    // Written for every case, though only those with --load-chunk read it. The values are input,
    // treble and bass in that order, as the label "input 0.5, treble 0.8, bass 0.5" shows.
    const std::vector<unsigned char> bright = model::chunkOf({0.5f, 0.8f, 0.5f});
    writeBytes("bright.chunk", std::string(bright.begin(), bright.end()));
    // With plugin empty no --plugin is passed here, so run() fills in the built one.
    std::vector<std::string> args = c.plugin;
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.insert(args.end(), {"--response", "r.svg", "--csv", "r.csv"});

    const ToolResult result = run(args);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    const std::string csv = readBytes("r.csv");
    const std::string cell = c.label + " (dB)";
    // A comma inside a CSV cell needs the cell in quotes: "treble 1 (dB)" stays bare, while "input
    // 0.5, treble 0.8, bass 0.5 (dB)" must be quoted or it would read as three columns.
    const bool quoted = cell.find(',') != std::string::npos;
    EXPECT_EQ(csv.substr(0, csv.find('\n')), "frequency_hz," + (quoted ? "\"" + cell + "\"" : cell));
    // The bracket before and the closing tag after pin the element's whole text, so a legend that
    // merely contains the label does not pass.
    EXPECT_NE(readBytes("r.svg").find(">" + c.label + "</text>"), std::string::npos);
}

// A setting given alone is named alone: --treble 1 gives "treble 1". Once a chunk, preset or
// --param takes part, all three values are listed, so --param treble=0.9 also shows input and bass
// at 0.5. A setting on the command line replaces a loaded one, as bass 0.25 does the chunk's 0.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResponseLabel,
    ::testing::Values(LabelCase{"Defaults", {}, {}, "default"},
                      LabelCase{"Given", {"--treble", "1"}, {}, "treble 1"},
                      LabelCase{"FromAChunk", {"--load-chunk", "bright.chunk"}, {}, "input 0.5, treble 0.8, bass 0.5"},
                      LabelCase{"FromAChunkAndGiven",
                                {"--load-chunk", "bright.chunk", "--bass", "0.25"},
                                {},
                                "input 0.5, treble 0.8, bass 0.25"},
                      LabelCase{"FromAChunkThroughVst3",
                                {"--load-chunk", "bright.chunk"},
                                {"--plugin", vst3BundlePath()},
                                "input 0.5, treble 0.8, bass 0.5"},
                      LabelCase{"LabelGiven", {"--load-chunk", "bright.chunk", "--label", "bright"}, {}, "bright"},
                      LabelCase{"FromAPresetFile",
                                {"--load-preset", RENDER_FACTORY_PRESETS "/vst2/Bright.fxp"},
                                {},
                                "input 0.5, treble 0.8, bass 0.5"},
                      LabelCase{"FromAVst3PresetThroughClap",
                                {"--load-preset", RENDER_FACTORY_PRESETS "/vst3/Warm.vstpreset", "--input", "0.25"},
                                {"--plugin", RENDER_CLAP_MODULE_PATH},
                                "input 0.25, treble 0.5, bass 0.8"},
                      LabelCase{"FromAnLv2Preset", {"--preset", "Warm"}, {"--plugin", lv2BundlePath()},
                                "input 0.5, treble 0.5, bass 0.8"},
                      LabelCase{"FromParam", {"--param", "treble=0.9"}, {}, "input 0.5, treble 0.9, bass 0.5"},
                      LabelCase{"FromParamAndASetting",
                                {"--param", "bass=0.9", "--treble", "0.1"},
                                {"--plugin", vst3BundlePath()},
                                "input 0.5, treble 0.1, bass 0.9"},
                      LabelCase{"FromParamThroughLv2", {"--param", "input=0.75"}, {"--plugin", lv2BundlePath()},
                                "input 0.75, treble 0.5, bass 0.5"}),
    [](const auto& info) { return std::string(info.param.name); });

// --param is made after the settings, so one naming a parameter the
// overlaid settings set holds it for every curve: the captions say so.
TEST_F(SoundFolder, ParamOverridingOverlaidSettingsShowsInEveryCaption) {
    // The two --treble options ask for two curves, 0.1 and 0.2, and --param puts both at 0.9, so
    // the table has two columns with the same heading.
    const ToolResult result =
        run({"--response", "r.svg", "--csv", "r.csv", "--param", "treble=0.9", "--treble", "0.1", "--treble", "0.2"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    const std::string csv = readBytes("r.csv");
    EXPECT_EQ(csv.substr(0, csv.find('\n')),
              "frequency_hz,\"input 0.5, treble 0.9, bass 0.5 (dB)\",\"input 0.5, treble 0.9, bass 0.5 (dB)\"");
    const ToolResult alone = run({"--response", "alone.svg", "--csv", "alone.csv", "--treble", "0.9"});
    ASSERT_EQ(alone.exitStatus, 0) << alone.err;
    const std::string single = readBytes("alone.csv");
    // Each row's first curve is the one --treble 0.9 alone gives.
    std::istringstream both(csv.substr(csv.find('\n') + 1)), one(single.substr(single.find('\n') + 1));
    std::string row, expected;
    // A row reads frequency,first,second. Cutting at the last comma leaves frequency,first, which
    // must equal the whole row of the single-curve table; the rest, ",second", must equal that
    // row's part from its only comma on. The values are compared as text, so every printed digit
    // counts.
    while (std::getline(both, row) && std::getline(one, expected)) {
        const std::string first = row.substr(0, row.rfind(','));
        ASSERT_EQ(first, expected);
        ASSERT_EQ(row.substr(row.rfind(',')), expected.substr(expected.find(',')));
    }
}

}  // namespace
}  // namespace rendertest
