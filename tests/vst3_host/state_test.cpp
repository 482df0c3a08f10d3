// The saved state: exactly the 12-byte settings chunk through the host's
// IBStream, the same bytes as the VST 2.4 build's chunk in both directions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "host_parameter_changes.h"
#include "memory_stream.h"
#include "plugin_instance.h"
#include "same_bits.h"
#include "settings_chunk_model.h"
#include "test_host.h"

using namespace vst3;
using namespace vst3host;
using model::chunkOf;

namespace {

void expectValues(PluginInstance& instance, float input, float treble, float bass, const char* what) {
    const float expected[3] = {input, treble, bass};
    for (ParamID id = 0; id < 3; ++id)
        EXPECT_TRUE(model::sameBits(instance.controller->getParamNormalized(id), double(expected[id])))
            << what << ": parameter " << id << " is " << instance.controller->getParamNormalized(id);
}

TEST(Vst3State, ANewInstanceSavesTheDefaultsAsTwelveBytes) {
    PluginInstance instance;
    EXPECT_EQ(instance.state(), chunkOf({0.5f, 0.5f, 0.5f}));
}

// The state is the controller's values, what the host shows: a host that
// sets values and saves before any block has carried them still saves them.
TEST(Vst3State, HoldsTheValuesLastSetThroughEitherRole) {
    // The instance is neither set up nor active at first, so the first saves cannot depend on a
    // processed block.
    PluginInstance instance;
    instance.controller->setParamNormalized(0, 0.3);
    instance.controller->setParamNormalized(1, 1.5);
    instance.controller->setParamNormalized(2, 0.8);
    EXPECT_EQ(instance.state(), chunkOf({0.3f, 1.0f, 0.8f})) << "limited to the unit range";
    MemoryStream controllerState;
    EXPECT_EQ(instance.controller->getState(&controllerState), kResultOk);
    EXPECT_EQ(controllerState.bytes, chunkOf({0.3f, 1.0f, 0.8f})) << "one object, one state";
    // A value the processor alone was sent is not what the host shows, but it
    // is saved: some hosts tell only the processor.
    ASSERT_EQ(instance.setup(44100.0, kSample32), kResultOk);
    ASSERT_EQ(instance.activate(), kResultOk);
    // Only parameter 0 is sent, in a block without frames or buses. The saved state must take 0.9
    // for it and keep 1.0 and 0.8 for the others, which the controller set earlier.
    ParameterChanges changes;
    changes.add(0, {{0, 0.9}});
    ProcessData flush{};
    flush.symbolicSampleSize = kSample32;
    flush.inputParameterChanges = &changes;
    ASSERT_EQ(instance.process(flush), kResultOk);
    // These two differ on purpose: the controller still shows 0.3 while the state saves 0.9, so
    // saving cannot simply read back what the controller reports.
    EXPECT_EQ(instance.controller->getParamNormalized(0), double(0.3f));
    EXPECT_EQ(instance.state(), chunkOf({0.9f, 1.0f, 0.8f}));
}

TEST(Vst3State, RestoresEachValueLimitedToTheUnitRange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    PluginInstance instance;
    ASSERT_EQ(instance.setState(chunkOf({-0.25f, 2.0f, 0.3f})), kResultOk);
    expectValues(instance, 0.0f, 1.0f, 0.3f, "component state");
    // Together with the chunk before, this puts an out-of-range value at each index: -0.25 and 2.0
    // at the first two there, 1.5 at the third here.
    ASSERT_EQ(instance.setState(chunkOf({2.0f, -1.0f, 1.5f})), kResultOk);
    expectValues(instance, 1.0f, 0.0f, 1.0f, "every index limited");
    // The NaN stands between two ordinary values, so the test also shows that it alone is replaced
    // by 0.5 and does not make the whole chunk refused.
    ASSERT_EQ(instance.setState(chunkOf({0.1f, nan, 0.9f})), kResultOk);
    expectValues(instance, 0.1f, 0.5f, 0.9f, "a NaN restores the default");
    // Three new values, none equal to those restored before, so a call that answers kResultOk
    // without taking them is noticed.
    MemoryStream stream(chunkOf({0.6f, 0.4f, 0.2f}));
    ASSERT_EQ(instance.controller->setComponentState(&stream), kResultOk);
    expectValues(instance, 0.6f, 0.4f, 0.2f, "the controller follows the component state");
    EXPECT_EQ(instance.state(), chunkOf({0.6f, 0.4f, 0.2f})) << "the state holds the values last set";
    EXPECT_EQ(stream.references, 1u);
}

TEST(Vst3State, ReadsAStreamThatHandsOverOneByteAtATime) {
    PluginInstance instance;
    MemoryStream stream(chunkOf({0.125f, 0.25f, 0.375f}));
    // A single read now yields one byte at most, so setState has to go on reading until it has all
    // twelve; taking the first short read as the end would refuse a good state.
    stream.largestTransfer = 1;
    ASSERT_EQ(instance.component->setState(&stream), kResultOk);
    expectValues(instance, 0.125f, 0.25f, 0.375f, "byte by byte");
    MemoryStream out;
    // The same limit on writing: getState must continue after a partial write, or the saved chunk
    // would end after its first byte.
    out.largestTransfer = 1;
    ASSERT_EQ(instance.component->getState(&out), kResultOk);
    EXPECT_EQ(out.bytes, chunkOf({0.125f, 0.25f, 0.375f}));
}

// Values of 0.1, 0.2 and 0.3 are restored first and every refused stream carries 0.9s, so even a
// partly applied restore shows in the check after them.
TEST(Vst3State, ShortLongOrUnreadableStreamsChangeNothing) {
    PluginInstance instance;
    ASSERT_EQ(instance.setState(chunkOf({0.1f, 0.2f, 0.3f})), kResultOk);
    // Four floats make 16 bytes: a longer chunk whose first twelve bytes would be a valid state by
    // themselves.
    std::vector<unsigned char> longer = chunkOf({0.9f, 0.9f, 0.9f, 0.9f});
    std::vector<unsigned char> eleven = chunkOf({0.9f, 0.9f, 0.9f});
    eleven.pop_back();
    std::vector<unsigned char> thirteen = chunkOf({0.9f, 0.9f, 0.9f});
    thirteen.push_back(0);
    // Sizes 0, 11, 13 and 16. The last two can only be told from a good chunk by trying to read
    // beyond the twelfth byte.
    for (const auto& bytes : {std::vector<unsigned char>{}, eleven, thirteen, longer}) {
        EXPECT_NE(instance.setState(bytes), kResultOk) << bytes.size() << " bytes";
        // A new stream for the controller, so that it reads the same bytes from the start,
        // independent of the component's attempt.
        MemoryStream stream(bytes);
        EXPECT_NE(instance.controller->setComponentState(&stream), kResultOk) << bytes.size() << " bytes";
    }
    // The content is a valid chunk, so the refusal can only come from the stream failing to read.
    MemoryStream refusing(chunkOf({0.9f, 0.9f, 0.9f}));
    refusing.refuse = true;
    EXPECT_NE(instance.component->setState(&refusing), kResultOk);
    EXPECT_NE(instance.component->setState(nullptr), kResultOk);
    EXPECT_NE(instance.controller->setComponentState(nullptr), kResultOk);
    expectValues(instance, 0.1f, 0.2f, 0.3f, "after the refused restores");

    // A failed write has to be reported, or a host would believe it had saved a state that is not
    // there.
    MemoryStream full;
    full.refuse = true;
    EXPECT_NE(instance.component->getState(&full), kResultOk);
    EXPECT_NE(instance.component->getState(nullptr), kResultOk);
}

TEST(Vst3State, AVst2ChunkRestoresHereAndThisStateRestoresThere) {
    testhost::Effect vst2;
    ASSERT_TRUE(vst2);
    vst2.setParameter(0, 0.3f);
    // Out of range on purpose: whatever the VST 2.4 side does with 1.5, the value restored here
    // must be 1.0.
    vst2.setParameter(1, 1.5f);
    vst2.setParameter(2, 0.7f);
    PluginInstance instance;
    ASSERT_EQ(instance.setState(vst2.chunk()), kResultOk);
    expectValues(instance, 0.3f, 1.0f, 0.7f, "from the VST 2.4 chunk");

    // Parameters 0 and 1 are changed while 2 keeps the 0.7 from the chunk, so the state going back
    // mixes newly set and restored values.
    instance.controller->setParamNormalized(0, 0.9);
    instance.controller->setParamNormalized(1, 0.05);
    const std::vector<unsigned char> state = instance.state();
    testhost::Effect other;
    other.setChunk(state, vst::intptr(state.size()));
    // Exact float equality holds because 0.9 was narrowed to 0.9f when it was stored, and the
    // chunk carries that float.
    EXPECT_EQ(other.getParameter(0), 0.9f);
    EXPECT_EQ(other.getParameter(1), 0.05f);
    EXPECT_EQ(other.getParameter(2), 0.7f);
    // Saving again on the other side gives the same bytes, so a trip through both formats loses
    // nothing.
    EXPECT_EQ(other.chunk(), state);
}

}  // namespace
