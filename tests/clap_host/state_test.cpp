// The state extension: exactly the VST 2.4 build's 12-byte chunk, both ways,
// through streams that move a few bytes per call; what a load of another
// size, a failing stream or values out of range leave; a load into an
// active instance holds from the next block.
#include <gtest/gtest.h>

#include "seeded_plugin.h"
#include "settings_chunk_model.h"

namespace claphost {
namespace {

TEST(ClapState, SavedStateIsTheVst2ChunkAndRestoresInAFreshInstance) {
    testhost::Effect vst2;
    PluginInstance instance;
    EXPECT_EQ(instance.state(), model::chunkOf({0.5f, 0.5f, 0.5f}));
    ClapEventList events;
    events.value(0, 0, 0.3).value(0, 1, 0.7).value(0, 2, 0.123456789);
    instance.params->flush(instance.plugin, events.list(), nullptr);
    vst2.setParameter(0, 0.3f);
    vst2.setParameter(1, 0.7f);
    vst2.setParameter(2, float(0.123456789));
    const std::vector<unsigned char> saved = instance.state();
    EXPECT_EQ(saved, vst2.chunk()) << "the VST 2.4 build's chunk of the same values";

    PluginInstance fresh;
    EXPECT_TRUE(fresh.load(saved));
    EXPECT_EQ(fresh.state(), saved);
    EXPECT_EQ(fresh.value(2), double(float(0.123456789)));

    // And a VST 2.4 chunk restores here.
    vst2.setParameter(1, 0.05f);
    PluginInstance other;
    EXPECT_TRUE(other.load(vst2.chunk()));
    EXPECT_EQ(other.value(1), double(0.05f));
}

TEST(ClapState, StreamsThatMoveAFewBytesPerCallWork) {
    for (std::size_t piece : {1u, 2u, 5u, 11u}) {
        SCOPED_TRACE(piece);
        PluginInstance instance;
        ClapInputStream in(model::chunkOf({0.1f, 0.2f, 0.3f}));
        in.largestRead = piece;
        EXPECT_TRUE(instance.stateExtension->load(instance.plugin, &in.stream));
        EXPECT_EQ(instance.value(0), double(0.1f));
        EXPECT_EQ(instance.value(2), double(0.3f));
        ClapOutputStream out;
        out.largestWrite = piece;
        EXPECT_TRUE(instance.stateExtension->save(instance.plugin, &out.stream));
        EXPECT_EQ(out.bytes, model::chunkOf({0.1f, 0.2f, 0.3f}));
    }
}

// Loads of another size and failing streams are refused; the values stay.
TEST(ClapState, OtherSizesAndFailingStreamsAreRefusedWithTheStateUnchanged) {
    PluginInstance instance;
    ASSERT_TRUE(instance.load(model::chunkOf({0.2f, 0.4f, 0.6f})));
    const std::vector<unsigned char> before = instance.state();
    std::vector<unsigned char> longer = model::chunkOf({0.9f, 0.9f, 0.9f, 0.9f});
    std::vector<unsigned char> shorter = model::chunkOf({0.9f, 0.9f});
    shorter.push_back(0x3F);
    std::vector<unsigned char> oneMore = model::chunkOf({0.9f, 0.9f, 0.9f});
    oneMore.push_back(0);
    for (const auto& bytes : {std::vector<unsigned char>{}, shorter, oneMore, longer}) {
        EXPECT_FALSE(instance.load(bytes)) << bytes.size() << " bytes";
        EXPECT_EQ(instance.state(), before) << bytes.size() << " bytes";
    }
    for (std::size_t failAfter : {0u, 4u, 11u, 12u}) {
        ClapInputStream in(model::chunkOf({0.9f, 0.9f, 0.9f}));
        in.failAfter = failAfter;
        in.largestRead = 4;
        EXPECT_FALSE(instance.stateExtension->load(instance.plugin, &in.stream)) << "error after " << failAfter;
        EXPECT_EQ(instance.state(), before) << "error after " << failAfter;
    }
    EXPECT_FALSE(instance.stateExtension->load(instance.plugin, nullptr));
    ClapOutputStream refusing;
    refusing.refuse = true;
    EXPECT_FALSE(instance.stateExtension->save(instance.plugin, &refusing.stream));
    EXPECT_FALSE(instance.stateExtension->save(instance.plugin, nullptr));
    EXPECT_EQ(instance.state(), before);
}

// Each loaded value is limited to 0..1 as the VST 2.4 chunk restore limits
// it; one that is not finite gives the parameter its default.
TEST(ClapState, LoadedValuesAreLimitedAndNotFiniteOnesGiveTheDefault) {
    const struct {
        float saved;
        float loaded;
    } cases[] = {{kNaN, 0.5f}, {kInf, 0.5f}, {-kInf, 0.5f}, {1e30f, 1.0f}, {2.0f, 1.0f}, {-0.25f, 0.0f},
                 {0.3f, 0.3f}, {-0.0f, -0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        PluginInstance instance;
        ASSERT_TRUE(instance.load(model::chunkOf({c.saved, 0.25f, c.saved})));
        EXPECT_TRUE(model::sameBits(float(instance.value(0)), c.loaded));
        EXPECT_EQ(instance.value(1), 0.25);
        EXPECT_TRUE(model::sameBits(float(instance.value(2)), c.loaded));
    }
}

TEST(ClapState, ALoadIntoAnActiveInstanceHoldsFromTheNextBlock) {
    SeededPlugin rig(9, 48000.0);
    rig.processAndCompare(noiseSignal<float>(17, 0.5, 1), "before the load");
    ASSERT_TRUE(rig.plugin->load(model::chunkOf({0.8f, 0.1f, 0.9f})));
    rig.expect({0.8f, 0.1f, 0.9f});
    rig.processAndCompare(noiseSignal<float>(33, 0.5, 2), "after the load");
    rig.processAndCompare(noiseSignal<double>(8, 0.5, 3), "and on");
}

}  // namespace
}  // namespace claphost
