// A curve's default legend text is the settings it was measured with,
// including those a loaded chunk brought; --label still wins.
#include "settings_chunk_model.h"
#include "sound_fixture.h"

namespace rendertest {
namespace {

struct LabelCase {
    const char* name;
    std::vector<std::string> options;
    // Placed ahead of options on the command line. When it is empty, run() finds no --plugin among
    // the arguments and adds the built plug-in itself.
    std::vector<std::string> plugin;  // --plugin and its value, or none for the VST 2.4 build
    std::string label;
};

void PrintTo(const LabelCase& c, std::ostream* out) { *out << c.name; }

class ResponseLabel : public SoundFolder, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(ResponseLabel, NamesTheSettingsUsed) {
    const LabelCase& c = GetParam();
    // Written for every case, so the cases that never load it also show that a preset merely lying
    // in the folder does not change the label.
    const std::vector<unsigned char> bright = model::chunkOf({0.5f, 0.8f, 0.5f});
    writeBytes("bright.chunk", std::string(bright.begin(), bright.end()));
    std::vector<std::string> args = c.plugin;
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.insert(args.end(), {"--response", "r.svg", "--csv", "r.csv"});

    const ToolResult result = run(args);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    const std::string csv = readBytes("r.csv");
    const std::string cell = c.label + " (dB)";
    // A label such as "input 0.5, treble 0.8, bass 0.5" has commas that would split the header
    // into extra cells, so the whole cell must be quoted; "treble 1 (dB)" has none and must stay
    // bare.
    const bool quoted = cell.find(',') != std::string::npos;
    EXPECT_EQ(csv.substr(0, csv.find('\n')), "frequency_hz," + (quoted ? "\"" + cell + "\"" : cell));
    // The surrounding > and closing tag pin the complete text of an element. Without them "treble
    // 1" would also be found inside "treble 1, bass 0.5".
    EXPECT_NE(readBytes("r.svg").find(">" + c.label + "</text>"), std::string::npos);
}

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
                      LabelCase{"LabelGiven", {"--load-chunk", "bright.chunk", "--label", "bright"}, {}, "bright"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rendertest
