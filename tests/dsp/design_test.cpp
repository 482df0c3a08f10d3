// The low-pass design and the block start, on plain numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "low_pass_design.h"
#include "tone_chain.h"
#include "tone_model.h"

using namespace tonnerell3::dsp;

namespace {

// Checks the filter design slot by slot against the model, then reads back what startBlock leaves
// in a chain. No audio runs here: records and gains are read straight after the call that fills
// them. Comparisons are exact, so a reordered formula that rounds differently fails.
TEST(Design, MatchesTheWrittenFormulasAndKeepsTheStates) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double corner, rate;
    } cases[] = {{2200, 44100}, {200, 48000}, {8200, 44100}, {8200, 16000}, {2200, 0},
                 {2200, -44100}, {2200, nan}, {2200, inf}, {1e9, 44100}, {200, 192000}};
    for (const auto& c : cases) {
        FilterRecord record;
        // The fill marks the slots: design slots must be overwritten, state slots must still hold
        // -5.0 afterwards.
        record.fill(-5.0);
        designLowPass(c.corner, c.rate, record);
        double expected[kFilterRecordSlots];
        model::design(c.corner, c.rate, expected);
        for (int slot = 0; slot < kFirstStateSlot; ++slot) {
            // NaN compares unequal to itself, so EXPECT_EQ would fail even where both sides agree.
            if (std::isnan(expected[slot]))
                EXPECT_TRUE(std::isnan(record[slot])) << c.corner << '/' << c.rate << " slot " << slot;
            else
                EXPECT_EQ(record[slot], expected[slot]) << c.corner << '/' << c.rate << " slot " << slot;
        }
        for (int slot = kFirstStateSlot; slot < kFilterRecordSlots; ++slot) EXPECT_EQ(record[slot], -5.0);
    }
}

TEST(Design, CapsTheDesignFrequency) {
    FilterRecord record{};
    // 8200 / (8200 / 0.45 - 1) is about 0.450025, just over the cap.
    designLowPass(8200, 8200 / 0.45 - 1, record);
    EXPECT_EQ(record[kDesignFrequency], 0.45);
    designLowPass(2200, 0.0, record);
    EXPECT_EQ(record[kDesignFrequency], 0.45);
    EXPECT_EQ(record[kResonance], 0.57735026919);
}

TEST(BlockStart, GainsAndCornersFollowTheSettingsTable) {
    const struct {
        float value;
        double gain, trebleCorner, bassCorner;
    } cases[] = {{0.0f, 0, 200, 8200}, {0.5f, 1, 2200, 2200}, {1.0f, 4, 8200, 200}};
    for (const auto& c : cases) {
        ToneChain chain;
        // At 1e6 even the 8200 corner gives 0.0082, far below the 0.45 cap, so the slot shows the
        // corner itself.
        const BlockGains gains = chain.startBlock({c.value, c.value, c.value}, 1e6, 1e6);
        EXPECT_EQ(gains.input, c.gain);
        EXPECT_EQ(gains.treble, c.gain);
        EXPECT_EQ(gains.bass, c.gain);
        EXPECT_EQ(chain.trebleFilter[kDesignFrequency], c.trebleCorner / 1e6);
        EXPECT_EQ(chain.bassFilter[kDesignFrequency], c.bassCorner / 1e6);
    }
}

TEST(BlockStart, ResetsOnlyNonFiniteStates) {
    ToneChain chain;
    FilterRecord& treble = chain.trebleFilter;
    FilterRecord& bass = chain.bassFilter;
    treble[kSetALeftZ1] = std::nan("");
    treble[kSetBRightZ2] = std::numeric_limits<double>::infinity();
    // The one finite value: clearing a whole record would lose it.
    bass[kSetARightZ1] = 0.25;
    bass[kSetBLeftZ2] = -std::numeric_limits<double>::infinity();
    // Bad values sit in sets A and B, so the reset must not depend on which set is selected.
    chain.stateSelect = true;
    chain.startBlock({0.5f, 0.5f, 0.5f}, 44100, 44100);
    EXPECT_EQ(treble[kSetALeftZ1], 0.0);
    EXPECT_EQ(treble[kSetBRightZ2], 0.0);
    EXPECT_EQ(bass[kSetARightZ1], 0.25);
    EXPECT_EQ(bass[kSetBLeftZ2], 0.0);
}

}  // namespace
