// How file channels meet a plug-in's inputs and outputs: stand-in plug-ins
// whose output o is (o + 1) times input (o mod inputs), with inputs past the
// outputs added onto output (input mod outputs), show every routing.
#include "sound_fixture.h"

namespace rendertest {
namespace {

struct LayoutCase {
    const char* name;
    const char* plugin;
    int fileChannels;
    // Expected left and right of the written file from the file's own left
    // and right (a mono file's right is its left).
    double (*left)(double l, double r);
    double (*right)(double l, double r);
};

void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

class Layout : public SoundFolder, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(Layout, RoutesAsDocumented) {
    const LayoutCase& c = GetParam();
    const Sound input = testSignal(c.fileChannels, 44100, 3000);
    write("in.wav", input);
    const ToolResult result = run({"--plugin", fakePluginPath(c.plugin), "in.wav", "out.wav"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const Sound output = read("out.wav");
    ASSERT_EQ(output.channels, 2);
    ASSERT_EQ(output.frames(), input.frames());
    for (long i = 0; i < input.frames(); ++i) {
        const double l = input.at(i, 0);
        const double r = input.at(i, c.fileChannels - 1);
        ASSERT_EQ(output.at(i, 0), static_cast<float>(c.left(l, r))) << "frame " << i;
        ASSERT_EQ(output.at(i, 1), static_cast<float>(c.right(l, r))) << "frame " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Plugins, Layout,
                         ::testing::Values(
                             // The same mono signal on the first input; the plug-in's two outputs.
                             LayoutCase{"MonoIntoOneInput", "one_input", 1, [](double l, double) { return l; },
                                        [](double l, double) { return 2 * l; }},
                             // A single output goes to both sides; here it sums both inputs.
                             LayoutCase{"StereoIntoOneOutput", "one_output", 2,
                                        [](double l, double r) { return double(float(l) + float(r)); },
                                        [](double l, double r) { return double(float(l) + float(r)); }},
                             // Inputs three and four get silence, so only left and right show.
                             LayoutCase{"StereoIntoASideChainPlugin", "side_chain", 2,
                                        [](double l, double) { return l; }, [](double, double r) { return 2 * r; }},
                             // Mono goes to both inputs.
                             LayoutCase{"MonoIntoASideChainPlugin", "side_chain", 1, [](double l, double) { return l; },
                                        [](double l, double) { return 2 * l; }}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rendertest
