// The tool's three settings: found on any effect by parameter name
// (ignoring case), captioned for plots, and refused on an effect without a
// parameter of that name.
#include <gtest/gtest.h>

#include "cli/errors.h"
#include "plugins/effect_settings.h"
#include "stub_effect.h"

namespace render {
namespace {

TEST(ApplySettings, SetsTheGivenOnesByNameIgnoringCase) {
    StubEffect effect(2, 2, {"BASS", "treble", "Input", "Treble"});
    applySettings(effect, {std::nullopt, 0.75f, 0.25f});
    EXPECT_EQ(effect.value(0), 0.25f);
    EXPECT_EQ(effect.value(1), 0.75f) << "the first parameter of the name";
    EXPECT_EQ(effect.value(2), -1.0f) << "not given, left alone";
    EXPECT_EQ(effect.value(3), -1.0f);
}

TEST(ApplySettings, RefusesAnEffectWithoutTheParameter) {
    StubEffect effect(2, 2, {"Input", "Bass"});
    applySettings(effect, {0.5f, std::nullopt, std::nullopt});
    try {
        applySettings(effect, {0.5f, 0.5f, std::nullopt});
        FAIL() << "accepted";
    } catch (const RuntimeError& error) {
        EXPECT_STREQ(error.what(), "stub.so: plug-in has no parameter named Treble");
    }
}

TEST(EffectSettings, CaptionsAndOptionsFollowTheTable) {
    EXPECT_EQ((EffectSettings{}).label(), "default");
    EXPECT_EQ((EffectSettings{std::nullopt, 1.0f, 0.5f}).label(), "treble 1, bass 0.5");
    EXPECT_EQ((EffectSettings{0.25f, std::nullopt, std::nullopt}).label(), "input 0.25");
    EXPECT_EQ(settingFlags(), "--input, --treble, --bass");
    EXPECT_EQ(settingFlags(" V"), "--input V, --treble V, --bass V");
}

}  // namespace
}  // namespace render
