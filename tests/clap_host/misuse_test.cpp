// Host misuse: calls out of order, odd activations, blocks that do not match
// the activation or whose buffers are missing. Each gets an error or false,
// touches no sample and takes no event, and leaves the chain where it was
// (the model, which did not run, still matches the next good block).
#include <gtest/gtest.h>

#include <limits>

#include "refused_blocks.h"
#include "seeded_plugin.h"

namespace claphost {
namespace {

// Lies outside the 0.5 amplitude asked of the input noise and is exact in float, so one
// overwritten sample shows in a plain comparison.
constexpr float kUntouched = -7.0f;

// A block of 32 frames into buffers filled with kUntouched, carrying a
// value event, with its ports and channels as shape claims them.
struct Block : testcommon::StereoBlock<float> {
    // The process data below points at these ports and this event list, so a Block must stay where
    // it was built: a copied one would still refer to the ports of its source.
    clap_audio_buffer_t inPort{};
    clap_audio_buffer_t outPort{};
    ClapEventList events;
    clap_process_t data{};
    explicit Block(const testcommon::BlockShape& shape = {}) : StereoBlock(noiseSignal<float>(32, 0.5, 9), kUntouched) {
        // A negative index leaves both channel pointers of that side in place; 0 or 1 removes just
        // that one while the port still claims its channel count.
        if (shape.nullInputChannel >= 0) inputs[shape.nullInputChannel] = nullptr;
        if (shape.nullOutputChannel >= 0) outputs[shape.nullOutputChannel] = nullptr;
        inPort.channel_count = shape.inputChannels;
        outPort.channel_count = shape.outputChannels;
        // Counts and lists are set independently, so a shape can claim two channels and yet bring
        // no channel list, or claim a bus without a bus list.
        inPort.data32 = shape.inputChannelList ? inputs : nullptr;
        outPort.data32 = shape.outputChannelList ? outputs : nullptr;
        // 0.9 differs from the parameter's initial 0.5, so reading 0.5 afterwards proves that a
        // refused block did not apply its event.
        events.value(0, 1, 0.9);
        data.steady_time = -1;
        data.frames_count = shape.frames;
        data.audio_inputs = shape.inputBusList ? &inPort : nullptr;
        data.audio_outputs = shape.outputBusList ? &outPort : nullptr;
        data.audio_inputs_count = shape.inputBuses;
        data.audio_outputs_count = shape.outputBuses;
        data.in_events = events.list();
    }
};

// One block is offered in each wrong state, and its outputs are checked once at the end, so a
// write by any of these calls would be seen there.
TEST(ClapMisuse, ProcessingOutsideActivateAndStartProcessingIsRefused) {
    PluginInstance instance;
    const clap_plugin_t* p = instance.plugin;
    Block block;
    EXPECT_EQ(instance.process(block.data), CLAP_PROCESS_ERROR) << "never activated";
    EXPECT_FALSE(p->start_processing(p)) << "start_processing before activate";
    ASSERT_TRUE(p->activate(p, 48000.0, 1, 64));
    // The refused second activate must leave the first activation in force, since the
    // start_processing that follows has to succeed.
    EXPECT_FALSE(p->activate(p, 48000.0, 1, 64)) << "activate twice";
    EXPECT_EQ(instance.process(block.data), CLAP_PROCESS_ERROR) << "activated, not processing";
    ASSERT_TRUE(p->start_processing(p));
    p->stop_processing(p);
    EXPECT_EQ(instance.process(block.data), CLAP_PROCESS_ERROR) << "after stop_processing";
    ASSERT_TRUE(p->start_processing(p));
    // Deactivates straight from processing, without stop_processing in between; the processing
    // state must not survive it.
    p->deactivate(p);
    EXPECT_EQ(instance.process(block.data), CLAP_PROCESS_ERROR) << "after deactivate";
    EXPECT_EQ(p->process(p, nullptr), CLAP_PROCESS_ERROR);
    EXPECT_TRUE(block.untouched());
    EXPECT_EQ(instance.value(1), 0.5) << "a refused block takes no events";
}

TEST(ClapMisuse, OddActivationsAreRefusedAndTheNextGoodOneWorks) {
    SeededPlugin rig(42, 22050.0);
    // An active plug-in refuses activate whatever its arguments, so without this stop the table
    // below would prove nothing.
    rig.plugin->stop();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The less obvious rows: 1e300 and 1e-50 are finite, positive doubles, but the first exceeds
    // the range of float and the second rounds to 0 in it; {64, 32} has its minimum above its
    // maximum; 0x80000000 is one more than a signed 32-bit integer holds.
    const struct {
        double rate;
        std::uint32_t minFrames, maxFrames;
    } odd[] = {{0.0, 1, 512},     {-44100.0, 1, 512}, {nan, 1, 512},         {inf, 1, 512},
               {1e300, 1, 512},   {1e-50, 1, 512},    {44100.0, 1, 0},       {44100.0, 0, 0},
               {44100.0, 64, 32}, {44100.0, 1, 0x80000000u}, {44100.0, 1, 0xFFFFFFFFu}};
    const clap_plugin_t* p = rig.plugin->plugin;
    for (const auto& a : odd)
        EXPECT_FALSE(p->activate(p, a.rate, a.minFrames, a.maxFrames))
            << a.rate << " Hz, " << a.minFrames << " to " << a.maxFrames << " frames";
    // Fails because none of the refused calls may have left the plug-in active.
    EXPECT_FALSE(p->start_processing(p));
    rig.plugin->start(22050.0, 512);
    rig.processAndCompare(noiseSignal<float>(300, 0.5, 5), "after the refused activations");
}

TEST(ClapMisuse, BlocksLongerThanActivatedOrWithMissingBuffersAreRefused) {
    SeededPlugin rig(41, 44100.0);
    // Restarts with a maximum of 32 frames, the size of a Block's buffers, so a block of 33 is
    // already too long.
    rig.plugin->start(44100.0, 32);
    // The extra case mixes widths between the ports. Its cast pointers serve just to be non-null:
    // reading them as doubles would run past the 32 floats of each channel, so the refusal has to
    // come before any sample is touched.
    testcommon::expectEveryWrongBlockRefused<Block>(
        {.frames = 32},
        {{"64-bit input, 32-bit output",
          [](Block& b) {
              b.inPort.data64 = reinterpret_cast<double**>(b.inputs);
              b.inPort.data32 = nullptr;
          }}},
        [&](Block& block) { return rig.plugin->process(block.data) == CLAP_PROCESS_ERROR; });
    EXPECT_EQ(rig.plugin->value(1), 0.5) << "a refused block takes no events";
    rig.processAndCompare(noiseSignal<float>(32, 0.5, 4), "a good block after the refused ones");
}

// Extra ports beyond the main ones and an absent event list are no misuse.
TEST(ClapMisuse, ExtraPortsAndNoEventListAreTaken) {
    SeededPlugin rig(43, 44100.0);
    Block block;
    // Both input entries share the block's channel lists. The second output port has no channels
    // and null lists, so an attempt to write to it would fail at once.
    clap_audio_buffer_t inPorts[2] = {block.inPort, block.inPort};
    clap_audio_buffer_t outPorts[2] = {block.outPort, {}};
    block.data.audio_inputs = inPorts;
    block.data.audio_outputs = outPorts;
    block.data.audio_inputs_count = block.data.audio_outputs_count = 2;
    block.data.in_events = nullptr;
    EXPECT_EQ(rig.plugin->process(block.data), CLAP_PROCESS_CONTINUE);
    StereoBuffer<float> expected(32);
    // The model runs by hand with the rig's unchanged settings, because a block without an event
    // list leaves the parameters as they were.
    model::process<float>(rig.state, rig.settings, block.in.left.data(), block.in.right.data(),
                          expected.left.data(), expected.right.data(), 32);
    EXPECT_TRUE(sameAudio(block.out, expected)) << "the main ports";
}

}  // namespace
}  // namespace claphost
