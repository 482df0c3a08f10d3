// The tool's three settings: found on any effect by parameter name
// (ignoring case), captioned for plots, and refused on an effect without a
// parameter of that name.
#include <gtest/gtest.h>

#include <limits>

#include "cli/errors.h"
#include "plugins/effect_settings.h"
#include "stub_effect.h"

namespace render {
namespace {

// Settings travel in three directions here: onto an effect's parameters, into text for captions
// and options, and out of a chunk's bytes. EffectSettings holds optional floats in the order
// input, treble, bass, so the braced values below follow that order whatever the order of the
// effect's parameters. An empty optional means the setting was not given. StubEffect starts its
// values at -1, outside the 0 to 1 of a setting, so an untouched parameter can be told from one
// that was set.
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
    // This effect has no Treble, yet the call must succeed: only a setting that is given needs its
    // parameter. It stands outside the try, so an exception here fails the test.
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
    // Only the given settings are named, in table order rather than by value; with none given the
    // label is the word default.
    EXPECT_EQ((EffectSettings{std::nullopt, 1.0f, 0.5f}).label(), "treble 1, bass 0.5");
    EXPECT_EQ((EffectSettings{0.25f, std::nullopt, std::nullopt}).label(), "input 0.25");
    EXPECT_EQ(settingFlags(), "--input, --treble, --bass");
    // The suffix is added to each flag before the comma, which gives the form the help text uses.
    EXPECT_EQ(settingFlags(" V"), "--input V, --treble V, --bass V");
}

// A caption names the state held once a preset or --param made it: the
// settings as the effect holds them, or where it has none of those names,
// what made the state, in the order it was made.
TEST(SettingsLabel, NamesTheStateHeld) {
    StubEffect tone(2, 2, {"Input", "Treble", "Bass"});
    for (std::int32_t i = 0; i < 3; ++i) tone.setParameter(i, 0.5f);
    tone.setParameter(1, 0.9f);
    const EffectSettings given{std::nullopt, 0.1f, std::nullopt};
    EXPECT_EQ(settingsLabel(tone, given, {}), "treble 0.1") << "the settings alone: as given";
    EXPECT_EQ(settingsLabel(tone, given, {"", {"treble=0.9"}}), "input 0.5, treble 0.9, bass 0.5");
    EXPECT_EQ(settingsLabel(tone, {}, {"Warm", {}}), "input 0.5, treble 0.9, bass 0.5");

    StubEffect other(2, 2, {"Gain", "Mix"});
    EXPECT_EQ(settingsLabel(other, {}, {"warm.fxp", {}}), "warm.fxp");
    EXPECT_EQ(settingsLabel(other, {}, {"", {"Gain=0.3", "1=+.5"}}), "Gain=0.3, 1=+.5");
    EXPECT_EQ(settingsLabel(other, given, {"warm.fxp", {"mix=1"}}), "warm.fxp, treble 0.1, mix=1");
}

// A chunk is read as Tonnerell3's settings (three little-endian floats)
// only for an effect whose parameters are exactly Input, Treble and Bass.
struct ChunkLayoutCase {
    const char* name;
    std::vector<std::string> parameters;
    std::size_t bytes;
    bool read;
};

void PrintTo(const ChunkLayoutCase& c, std::ostream* out) { *out << c.name; }

class ChunkLayout : public ::testing::TestWithParam<ChunkLayoutCase> {};

TEST_P(ChunkLayout, IsReadOnlyWhereItIsKnown) {
    const ChunkLayoutCase& c = GetParam();
    const StubEffect effect(2, 2, c.parameters);
    // 0.5, 0.75 and -inf, little-endian, then padding.
    constexpr unsigned char kValues[] = {0, 0, 0, 0x3f, 0, 0, 0x40, 0x3f, 0, 0, 0x80, 0xff};
    // The size comes from the case and the rest stays zero: with 16 bytes, the 12 value bytes are
    // followed by four zeros.
    std::vector<unsigned char> bytes(c.bytes, 0);
    for (std::size_t i = 0; i < bytes.size() && i < sizeof kValues; ++i) bytes[i] = kValues[i];
    const std::optional<EffectSettings> values = settingsInChunk(effect, bytes);
    ASSERT_EQ(values.has_value(), c.read);
    // A refused chunk leaves the optional empty, so the reads below must not be reached.
    if (!c.read) return;
    EXPECT_EQ(values->input, 0.5f);
    EXPECT_EQ(values->treble, 0.75f);
    // The bytes 00 00 80 ff are the float 0xff800000, minus infinity. It comes back as stored:
    // reading a chunk neither clamps nor rejects values outside 0 to 1.
    EXPECT_EQ(values->bass, -std::numeric_limits<float>::infinity());
}

// Each refused case differs from an accepted one in a single respect. OtherOrder has the right
// names and size but is refused, since the floats are told apart by position alone; OtherSize
// shows that 12 bytes must be the whole chunk, not just its start.
INSTANTIATE_TEST_SUITE_P(Cases, ChunkLayout,
                         ::testing::Values(ChunkLayoutCase{"TheSettings", {"Input", "Treble", "Bass"}, 12, true},
                                           ChunkLayoutCase{"IgnoringCase", {"input", "TREBLE", "bass"}, 12, true},
                                           ChunkLayoutCase{"OtherOrder", {"Treble", "Input", "Bass"}, 12, false},
                                           ChunkLayoutCase{"MoreParameters", {"Input", "Treble", "Bass", "Mix"}, 12,
                                                           false},
                                           ChunkLayoutCase{"OtherSize", {"Input", "Treble", "Bass"}, 16, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace render
