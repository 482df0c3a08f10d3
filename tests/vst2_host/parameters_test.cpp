// Parameters and the program name, as a host sets, reads and shows them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "seeded_effect.h"

using namespace vst;
using testhost::Effect;

namespace {

// Characters without the terminating zero, so a request for a parameter text fills nine bytes, 0
// to 8.
constexpr std::size_t kParamCap = 8;

// The text of a request and that it wrote exactly cap + 1 bytes.
std::string boundedText(const std::vector<unsigned char>& buffer, std::size_t cap) {
    // The string ends at the first zero byte. For "Bass" that leaves bytes 4 to 8 to be zero,
    // while from byte 9 on the 0xAA that was in the buffer before the request must still stand.
    const std::string text(reinterpret_cast<const char*>(buffer.data()));
    EXPECT_LE(text.size(), cap);
    for (std::size_t i = text.size(); i <= cap; ++i) EXPECT_EQ(buffer[i], 0) << "byte " << i;
    for (std::size_t i = cap + 1; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], 0xAA) << "byte " << i;
    return text;
}

TEST(Vst2Parameters, NamesLabelsAndDefaults) {
    Effect effect;
    const char* names[] = {"Input", "Treble", "Bass"};
    for (int32 index = 0; index < 3; ++index) {
        EXPECT_EQ(boundedText(effect.textRequest(effGetParamName, index), kParamCap), names[index]);
        EXPECT_EQ(boundedText(effect.textRequest(effGetParamLabel, index), kParamCap), "");
        EXPECT_EQ(boundedText(effect.textRequest(effGetParamDisplay, index), kParamCap), "0.500000");
        EXPECT_EQ(effect.getParameter(index), 0.5f);
    }
}

// Decimals past the sixth are cut off, not rounded, and the text is then cut to eight characters.
// 0.7f is about 0.699999988, so it shows as 0.699999, and 12.5 loses its last zero. Once sign,
// whole digits and point need more than eight places, as in -1000000., the exponent form takes
// over.
TEST(Vst2Parameters, DisplayTruncatesDecimals) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.0f, "0.000000"},    {0.5f, "0.500000"},     {1.0f, "1.000000"},    {0.25f, "0.250000"},
        {0.7f, "0.699999"},    {0.9f, "0.899999"},     {0.01f, "0.009999"},   {0.000001f, "0.000000"},
        {1.5f, "1.500000"},    {12.5f, "12.50000"},    {-0.5f, "-0.50000"},   {1234567.0f, "1234567."},
        {-0.0f, "0.000000"},   {9999999.0f, "9999999."}, {-999999.0f, "-999999."}, {0.3f, "0.300000"},
        // Beyond eight characters: short forms, never more than nine bytes.
        // (A value that is not finite is stored as the default: non_finite_test.)
        {1.0e7f, "1.00e+07"},
        {-1.0e6f, "-1.0e+06"}, {1.23e9f, "1.23e+09"},  {3.0e38f, "3.00e+38"},
    };
    Effect effect;
    for (const auto& c : cases) {
        effect.setParameter(1, c.value);
        EXPECT_EQ(boundedText(effect.textRequest(effGetParamDisplay, 1), kParamCap), c.text) << c.value;
    }
}

TEST(Vst2Parameters, SetParameterStoresAnyFiniteValueUnchanged) {
    Effect effect;
    const float values[] = {0.0f,  1.0f,   0.123456789f, 1.5f, -0.25f, 1e30f, -std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min()};
    for (int32 index = 0; index < 3; ++index) {
        for (float value : values) {
            effect.setParameter(index, value);
            const float got = effect.getParameter(index);
            // Nothing is brought into the range 0 to 1 here, unlike in a restored chunk. The
            // comparison is by bits so that a denormal flushed to zero cannot pass as equal.
            EXPECT_TRUE(model::sameBits(got, value)) << index << ' ' << value;
        }
    }
}

TEST(Vst2Parameters, OutOfRangeIndicesChangeAndWriteNothing) {
    Effect effect;
    effect.setParameter(1, 0.75f);
    // Index 3 is the first past the end. If indices wrapped round the three parameters, 7 would
    // hit parameter 1, and its 0.75 would read 0.2 at the end.
    for (int32 index : {3, 7, -1, 1000, std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max()}) {
        effect.setParameter(index, 0.2f);
        EXPECT_EQ(effect.getParameter(index), 0.0f) << index;
        for (int32 opcode : {effGetParamName, effGetParamLabel, effGetParamDisplay}) {
            // The fill is not zero, so even a lone terminator written for a bad index would show.
            const std::vector<unsigned char> buffer = effect.textRequest(opcode, index, 64, 0x5C);
            for (unsigned char byte : buffer) ASSERT_EQ(byte, 0x5C) << "opcode " << opcode << " index " << index;
        }
    }
    EXPECT_EQ(effect.getParameter(0), 0.5f);
    EXPECT_EQ(effect.getParameter(1), 0.75f);
    EXPECT_EQ(effect.getParameter(2), 0.5f);
}

TEST(ProgramName, StoredAndReportedWithinTwentyFourCharacters) {
    const struct {
        const char* set;
        const char* expected;
    } cases[] = {
        {"Warm Lead", "Warm Lead"},
        {"", ""},
        {"exactly-24-characters-x", "exactly-24-characters-x"},
        {"a name of thirty characters!!", "a name of thirty charact"},
    };
    Effect effect;
    EXPECT_EQ(boundedText(effect.textRequest(effGetProgramName, 0), 24), "Default");
    // One effect takes the names in turn, so the empty name also shows that nothing of "Warm Lead"
    // stays behind. The last name has 29 characters and keeps its first 24.
    for (const auto& c : cases) {
        EXPECT_EQ(effect.dispatch(effSetProgramName, 0, 0, const_cast<char*>(c.set)), 0);
        EXPECT_EQ(boundedText(effect.textRequest(effGetProgramName, 0), 24), c.expected) << c.set;
    }
}

// A parameter change reaches the audio from the next call on, never within
// the call that is running.
TEST(Vst2Parameters, AudioFollowsAChangeFromTheNextCall) {
    testhost::SeededEffect rig(81);
    const auto signal = testcommon::noiseSignal<double>(64, 0.5, 15);
    rig.processAndCompare(signal, "defaults");
    rig.set({0.9f, 0.9f, 0.1f, 44100.0f});
    const auto changed = rig.processAndCompare(signal, "changed");
    rig.plugin->setParameter(1, 0.2f);
    // The line above sets the plug-in without going through the rig, so the model's treble has to
    // be set by hand or the next comparison would fail.
    rig.settings.treble = 0.2f;
    rig.processAndCompare(signal, "treble lowered");

    // The change shows: the same signal does not come out as at the defaults.
    int differing = 0;
    for (std::size_t i = 0; i < signal.frames(); ++i) differing += changed.left[i] != signal.left[i];
    EXPECT_GT(differing, 32);
}

}  // namespace
