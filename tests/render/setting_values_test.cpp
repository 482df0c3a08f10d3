// Setting values are written the ways people write numbers: a leading '+'
// like a leading '.', and a number too small for a float is 0, not "out of
// range" (what the plug-in receives shows in --list).
#include "sound_fixture.h"

namespace rendertest {
namespace {

struct ValueCase {
    const char* name;
    const char* given;
    const char* listed;  // the value column of --list
};

void PrintTo(const ValueCase& c, std::ostream* out) { *out << c.name; }

class SettingValue : public SoundFolder, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(SettingValue, ReachesThePlugin) {
    const ValueCase& c = GetParam();
    const ToolResult result = run({"--list", "--treble", c.given});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_TRUE(hasLine(result.out, std::string(" +1 +Treble +") + c.listed + " .*")) << result.out;
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingValue,
                         ::testing::Values(ValueCase{"LeadingPlus", "+0.5", "0\\.5"},
                                           ValueCase{"LeadingPoint", ".25", "0\\.25"},
                                           ValueCase{"PlusOne", "+1", "1"},
                                           ValueCase{"BelowTheSmallestFloat", "1e-400", "0"},
                                           ValueCase{"NegativeBelowTheSmallestFloat", "-1e-400", "0"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rendertest
