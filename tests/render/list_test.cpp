// --list shows what the plug-in says about itself, as a host sees it.

#include "sound_fixture.h"

namespace rendertest {
namespace {

using ListTest = SoundFolder;

// No plug-in is named, so the VST 2.4 build is listed. Expected lines are regular expressions: "
// +" absorbs the column padding, and literal dots and parentheses are escaped.
TEST_F(ListTest, ShowsIdentityParametersAndCapabilities) {
    const ToolResult result = run({"--list"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const std::string& out = result.out;
    EXPECT_TRUE(hasLine(out, "Effect name: +Tonnerell3")) << out;
    EXPECT_TRUE(hasLine(out, "Vendor: +mossglider")) << out;
    EXPECT_TRUE(hasLine(out, "Product: +mossglider Tonnerell3")) << out;
    EXPECT_TRUE(hasLine(out, "Version: +1000 .*")) << out;
    // The number is the four characters as bytes, first one highest: t 74, n 6E, l 6C, c 63.
    EXPECT_TRUE(hasLine(out, "Unique ID: +'tnlc' \\(0x746E6C63\\)")) << out;
    EXPECT_TRUE(hasLine(out, "Category: +effect \\(1\\)")) << out;
    // 0x1030 is the sum of the named bits: 0x10 canReplacing, 0x20 programChunks, 0x1000
    // canDoubleReplacing.
    EXPECT_TRUE(hasLine(out, "Flags: +canReplacing programChunks canDoubleReplacing \\(0x1030\\)")) << out;
    EXPECT_TRUE(hasLine(out, "Audio: +2 inputs, 2 outputs, .*")) << out;
    EXPECT_TRUE(hasLine(out, "Parameters \\(3\\):")) << out;
    EXPECT_TRUE(hasLine(out, " +0 +Input +0\\.5 +0\\.500000 *")) << out;
    EXPECT_TRUE(hasLine(out, " +1 +Treble +0\\.5 +0\\.500000 *")) << out;
    EXPECT_TRUE(hasLine(out, " +2 +Bass +0\\.5 +0\\.500000 *")) << out;
    EXPECT_TRUE(hasLine(out, " +x2in2out +yes")) << out;
    EXPECT_TRUE(hasLine(out, " +plugAsSend +yes")) << out;
    EXPECT_TRUE(hasLine(out, " +receiveVstMidiEvent +no")) << out;
}

// Settings given with --list are made first, so their display texts show.
TEST_F(ListTest, ShowsTheDisplayTextsOfGivenSettings) {
    const ToolResult result = run({"--list", "--treble", "0.7", "--bass", "0.25"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    // The nearest float to 0.7 is about 0.69999999, and the display text shows it cut off, not
    // rounded to 0.700000.
    EXPECT_TRUE(hasLine(result.out, " +1 +Treble +0\\.7 +0\\.699999 *")) << result.out;
    EXPECT_TRUE(hasLine(result.out, " +2 +Bass +0\\.25 +0\\.250000 *")) << result.out;
    // Three little-endian floats in parameter order: 0.5 for the untouched Input, then the given
    // 0.7 and 0.25.
    EXPECT_TRUE(hasLine(result.out, "Chunk: +12 bytes: 00 00 00 3f 33 33 33 3f 00 00 80 3e")) << result.out;
}

// A chunk size no plug-in needs is reported, not read.
TEST_F(ListTest, ShowsAnAbsurdChunkSizeWithoutReadingIt) {
    const ToolResult result = run({"--list", "--plugin", fakePluginPath("huge_chunk")});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    // The claim is 2^31, one more than a signed 32-bit integer holds, against a limit of 2^24.
    // Exit status 0 shows that it does not fail the listing.
    EXPECT_TRUE(
        hasLine(result.out, "Chunk: +2147483648 bytes claimed, more than the tool takes \\(16777216\\); not read"))
        << result.out;
}

}  // namespace
}  // namespace rendertest
