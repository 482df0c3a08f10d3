// Which plug-in shapes a mono or stereo file can go through, and the
// message for those it cannot.
#include <gtest/gtest.h>

#include "audio/channel_layout.h"
#include "cli/errors.h"
#include "stub_effect.h"

namespace render {
namespace {

// A table of channel counts drives one test: each row becomes a StubEffect, which
// checkChannelLayout judges against a file's channel count. The check either returns quietly or
// throws a RuntimeError whose whole text must match. The names in the messages come from the
// stub's own path and from the in.wav passed in.
struct LayoutCase {
    int inputs, outputs, fileChannels;
    const char* refusal;  // nullptr: taken
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LayoutCase; without it a failing row would be shown as raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* out) {
    *out << c.inputs << " in, " << c.outputs << " out, " << c.fileChannels << "-channel file";
}

class Layout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, TakesOrRefuses) {
    const LayoutCase& c = GetParam();
    const StubEffect effect(c.inputs, c.outputs);
    if (c.refusal == nullptr) {
        EXPECT_NO_THROW(checkChannelLayout(effect, c.fileChannels, "in.wav"));
        return;
    }
    try {
        checkChannelLayout(effect, c.fileChannels, "in.wav");
        // FAIL returns from the test, so a layout wrongly taken never reaches the catch below.
        FAIL() << "taken";
    } catch (const RuntimeError& error) {
        EXPECT_STREQ(error.what(), c.refusal);
    }
}

// Spare plug-in channels are accepted, such as 4 inputs for a stereo file, but a stereo file is
// not squeezed into one input. The row with neither inputs nor outputs expects the message about
// outputs, which fixes which refusal wins.
INSTANTIATE_TEST_SUITE_P(
    Shapes, Layout,
    ::testing::Values(LayoutCase{2, 2, 2, nullptr}, LayoutCase{2, 2, 1, nullptr}, LayoutCase{1, 2, 1, nullptr},
                      LayoutCase{4, 2, 2, nullptr}, LayoutCase{2, 1, 2, nullptr}, LayoutCase{2, 6, 2, nullptr},
                      LayoutCase{1, 2, 2, "in.wav: is stereo but the plug-in stub.so has one input: give a mono file"},
                      LayoutCase{0, 2, 1,
                                 "stub.so: plug-in has no audio inputs: the tool feeds effects, not instruments or "
                                 "generators"},
                      LayoutCase{2, 0, 2, "stub.so: plug-in has no audio outputs"},
                      LayoutCase{0, 0, 2, "stub.so: plug-in has no audio outputs"}));

}  // namespace
}  // namespace render
