// The 12-byte settings chunk: three little-endian floats, Input, Treble, Bass.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "settings_chunk_model.h"
#include "test_host.h"

using namespace vst;
using testhost::Effect;

namespace {

using Bytes = std::vector<unsigned char>;

// Saves and restores the settings chunk through the dispatcher and checks the bytes against the
// test model. Saving writes the stored floats as they are, out of range values included; limiting
// and the fall back to the default belong to restoring. A new instance holds 0.5 in each
// parameter, which is why an instance that ignored a call still saves a chunk known in advance.
TEST(Chunk, NewInstanceSavesThreeHalves) {
    Effect effect;
    for (bool isPreset : {false, true}) {
        void* block = nullptr;
        ASSERT_EQ(effect.dispatch(effGetChunk, isPreset ? 1 : 0, 0, &block), 12);
        ASSERT_NE(block, nullptr);
        // 0.5f has the bits 0x3F000000, so its little-endian bytes are 0, 0, 0, 0x3F, once for
        // each parameter.
        const Bytes expected = {0, 0, 0, 0x3F, 0, 0, 0, 0x3F, 0, 0, 0, 0x3F};
        EXPECT_EQ(Bytes(static_cast<unsigned char*>(block), static_cast<unsigned char*>(block) + 12), expected);
    }
}

TEST(Chunk, SavesValuesBitForBitWithoutLimiting) {
    Effect effect;
    effect.setParameter(0, 0.1f);
    effect.setParameter(1, 1.5f);
    effect.setParameter(2, -0.25f);
    EXPECT_EQ(effect.chunk(), model::chunkOf({0.1f, 1.5f, -0.25f}));
    EXPECT_EQ(effect.text(effGetParamDisplay, 1), "1.500000");
}

TEST(Chunk, RestoreLimitsToTheUnitRangeAndTakesTheDefaultForNonFiniteValues) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* name;
        Bytes chunk;
        float expected[3];
        const char* displays[3];
    } cases[] = {
        {"limits", model::chunkOf({-0.25f, 2.0f, 0.3f}), {0.0f, 1.0f, 0.3f}, {"0.000000", "1.000000", "0.300000"}},
        // Bass is limited too: each index on its own side of the range.
        {"every index", model::chunkOf({2.0f, -1.0f, 1.5f}), {1.0f, 0.0f, 1.0f}, {"1.000000", "0.000000", "1.000000"}},
        {"infinities", model::chunkOf({-inf, inf, 1.0f}), {0.5f, 0.5f, 1.0f}, {"0.500000", "0.500000", "1.000000"}},
        {"in range", model::chunkOf({0.0f, 0.7f, 1.0f}), {0.0f, 0.7f, 1.0f}, {"0.000000", "0.699999", "1.000000"}},
        {"NaN", model::chunkOf({0.2f, nan, 0.4f}), {0.2f, 0.5f, 0.4f}, {"0.200000", "0.500000", "0.400000"}},
    };
    for (const auto& c : cases) {
        // The longer count must be accepted too, with only the first 12 bytes read.
        for (intptr byteCount : {intptr(12), intptr(100)}) {
            for (bool isPreset : {false, true}) {
                Effect effect;
                // Set before the restore, so that the check below shows a chunk leaves the program
                // name alone, even when it is sent as a preset.
                effect.dispatch(effSetProgramName, 0, 0, const_cast<char*>("Keep me"));
                Bytes padded = c.chunk;
                // Grows the buffer to the announced length, so that 100 is a true size; a 0xEE
                // byte read as part of a setting would spoil the expected values.
                padded.resize(std::size_t(byteCount), 0xEE);
                EXPECT_EQ(effect.setChunk(padded, byteCount, isPreset), 0) << c.name;
                for (int32 index = 0; index < 3; ++index) {
                    EXPECT_EQ(effect.getParameter(index), c.expected[index]) << c.name << " index " << index;
                    EXPECT_EQ(effect.text(effGetParamDisplay, index), c.displays[index]) << c.name;
                }
                EXPECT_EQ(effect.text(effGetProgramName), "Keep me");
            }
        }
    }
}

TEST(Chunk, SavedOutOfRangeValueRestoresLimited) {
    Effect effect;
    effect.setParameter(1, 1.5f);
    const Bytes saved = effect.chunk();
    // The saved treble is still 1.5; it becomes 1.0 only when the second instance restores it.
    EXPECT_EQ(saved, model::chunkOf({0.5f, 1.5f, 0.5f}));
    Effect other;
    other.setChunk(saved, 12);
    EXPECT_EQ(other.getParameter(1), 1.0f);
    EXPECT_EQ(other.chunk(), model::chunkOf({0.5f, 1.0f, 0.5f}));
}

TEST(Chunk, ShortOrMissingDataChangesNothing) {
    Effect effect;
    const Bytes chunk = model::chunkOf({0.1f, 0.2f, 0.3f});
    // 11 is one byte short of a chunk, and -12 would pass as a huge length if it were compared as
    // unsigned.
    for (intptr byteCount : {intptr(0), intptr(4), intptr(11), intptr(-12)})
        EXPECT_EQ(effect.setChunk(chunk, byteCount), 0) << byteCount;
    // Here the length is right and only the data is missing.
    EXPECT_EQ(effect.dispatch(effSetChunk, 0, 12, nullptr), 0);
    EXPECT_EQ(effect.chunk(), model::chunkOf({0.5f, 0.5f, 0.5f}));
}

TEST(Chunk, GetChunkWithoutAnAddressStoresNothing) {
    Effect effect;
    EXPECT_EQ(effect.dispatch(effGetChunk, 0, 0, nullptr), 0);
}

TEST(Chunk, EachBlockStaysValidUntilTheNextRequest) {
    Effect effect;
    void* first = nullptr;
    effect.dispatch(effGetChunk, 0, 0, &first);
    // The block already handed out must keep the old 0.5 for Input.
    effect.setParameter(0, 0.75f);
    // Reading the block after the request returned, and after other requests.
    EXPECT_EQ(Bytes(static_cast<unsigned char*>(first), static_cast<unsigned char*>(first) + 12),
              model::chunkOf({0.5f, 0.5f, 0.5f}));
    // Asks for a new chunk, so first must not be read from here on.
    EXPECT_EQ(effect.chunk(), model::chunkOf({0.75f, 0.5f, 0.5f}));
}

TEST(Chunk, RepeatedRequestsThenCloseLeaveNothingBehind) {
    // Run under LeakSanitizer or valgrind, this shows that no block leaks.
    Effect effect;
    for (int i = 0; i < 10000; ++i) {
        // A new value each round, from 0 up to 0.9999, keeps the saved contents changing.
        effect.setParameter(2, float(i) / 10000.0f);
        ASSERT_EQ(effect.chunk().size(), 12u);
    }
    EXPECT_EQ(effect.close(), 1);
}

}  // namespace
