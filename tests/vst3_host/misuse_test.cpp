// Host misuse: calls out of order, odd set-ups, buses and buffers that do not
// match what the host claims. Each gets an error or nothing, touches no
// sample, and leaves the chain where it was (the model, which did not run,
// still matches the next good block).
#include <gtest/gtest.h>

#include <limits>

#include "host_parameter_changes.h"
#include "refused_blocks.h"
#include "seeded_plugin.h"

using namespace vst3;
using namespace vst3host;
using testcommon::noiseSignal;

namespace {

// Lies well beyond the output limit asin(0.99999), about 1.57, that the recovery test uses, so no
// sample the chain writes can be mistaken for it.
constexpr float kUntouched = -7.0f;

// A block into buffers of 64 frames filled with kUntouched, with its buses
// and channels as shape claims them.
struct Block : testcommon::StereoBlock<float> {
    // data points at these two buses and they at the base's channel arrays, all inside the same
    // object, so a Block has to stay where it was built.
    AudioBusBuffers inBus{};
    AudioBusBuffers outBus{};
    ProcessData data{};
    explicit Block(const testcommon::BlockShape& shape = {.frames = 64})
        : StereoBlock(noiseSignal<float>(64, 0.5, 9), kUntouched) {
        data.symbolicSampleSize = kSample32;
        data.numSamples = static_cast<int32>(shape.frames);
        data.numInputs = static_cast<int32>(shape.inputBuses);
        data.numOutputs = static_cast<int32>(shape.outputBuses);
        // Count and list are set independently, so a shape can claim one bus and still pass a null
        // list, as a faulty host would.
        data.inputs = shape.inputBusList ? &inBus : nullptr;
        data.outputs = shape.outputBusList ? &outBus : nullptr;
        inBus.numChannels = static_cast<int32>(shape.inputChannels);
        outBus.numChannels = static_cast<int32>(shape.outputChannels);
        inBus.channelBuffers32 = shape.inputChannelList ? inputs : nullptr;
        outBus.channelBuffers32 = shape.outputChannelList ? outputs : nullptr;
        // A negative index means no null channel. The bus already points at this array, so
        // clearing an entry now still reaches the plug-in.
        if (shape.nullInputChannel >= 0) inputs[shape.nullInputChannel] = nullptr;
        if (shape.nullOutputChannel >= 0) outputs[shape.nullOutputChannel] = nullptr;
    }
};

// A set-up alone does not allow processing, and deactivation withdraws the permission again. The
// same block serves both calls, so the last check covers both.
TEST(Vst3Misuse, ProcessingBeforeSetActiveIsRefused) {
    PluginInstance instance;
    ASSERT_EQ(instance.setup(48000.0, kSample32), kResultOk);
    Block block;
    EXPECT_EQ(instance.process(block.data), kNotInitialized);
    EXPECT_TRUE(block.untouched());
    ASSERT_EQ(instance.activate(), kResultOk);
    instance.component->setActive(0);
    EXPECT_EQ(instance.process(block.data), kNotInitialized) << "after setActive(false)";
    EXPECT_TRUE(block.untouched());
}

TEST(Vst3Misuse, BlocksThatDoNotMatchTheSetUpOrTheirBuffersAreRefused) {
    SeededPlugin rig(41);
    rig.reconfigure(44100.0, kSample32);
    // The largest block is 32 frames while a Block's buffers hold 64, so a block too long for the
    // set-up can still lie inside real memory.
    ProcessSetup small{kRealtime, kSample32, 32, 44100.0};
    rig.plugin->component->setActive(0);
    ASSERT_EQ(rig.plugin->processor->setupProcessing(small), kResultOk);
    ASSERT_EQ(rig.plugin->activate(), kResultOk);

    // Attached to each refused block below: a refusal that came after the queues were read would
    // leave 0.9 behind in the chain.
    ParameterChanges changes;
    changes.add(1, {{0, 0.9}});
    testcommon::expectEveryWrongBlockRefused<Block>(
        {.frames = 32},
        {{"negative frames", [](Block& b) { b.data.numSamples = -1; }},
         {"the other sample size", [](Block& b) { b.data.symbolicSampleSize = kSample64; }},
         {"an unknown sample size", [](Block& b) { b.data.symbolicSampleSize = 5; }}},
        [&](Block& block) {
            block.data.inputParameterChanges = &changes;
            return rig.plugin->process(block.data) != kResultOk;
        });
    EXPECT_EQ(rig.plugin->controller->getParamNormalized(1), 0.5) << "a refused block takes no changes";
    // The model ran for none of the refused blocks and never received the 0.9, so a bit-exact
    // match shows that neither the chain's states nor its treble moved.
    rig.processAndCompare(noiseSignal<float>(32, 0.5, 4), "a good block after the refused ones");
}

TEST(Vst3Misuse, OddSetUpsAreRefusedAndTheLastGoodOneStays) {
    SeededPlugin rig(42);
    // A rate other than the default 44100 Hz, so falling back to the default after a refusal would
    // be audible in the last comparison.
    rig.reconfigure(22050.0, kSample32);
    rig.settings.sampleRate = 22050.0f;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Each row has one bad field and is otherwise valid: five rates, two block sizes, two sample
    // sizes. 1e300 is finite and positive as a double but beyond the range of the 32-bit float in
    // which the chain gets its rate.
    const ProcessSetup odd[] = {
        {kRealtime, kSample32, 512, 0.0},   {kRealtime, kSample32, 512, -44100.0}, {kRealtime, kSample32, 512, nan},
        {kRealtime, kSample32, 512, inf},   {kRealtime, kSample32, 512, 1e300},    {kRealtime, kSample32, 0, 44100.0},
        {kRealtime, kSample32, -5, 44100.0}, {kRealtime, 2, 512, 44100.0},         {kRealtime, -1, 512, 44100.0},
    };
    // Inactive during the refusals, as in the normal workflow, so activation afterwards has to
    // rely on the last set-up that was taken.
    rig.plugin->component->setActive(0);
    for (ProcessSetup setup : odd)
        EXPECT_NE(rig.plugin->processor->setupProcessing(setup), kResultOk)
            << setup.sampleRate << " Hz, block " << setup.maxSamplesPerBlock << ", size " << setup.symbolicSampleSize;
    ASSERT_EQ(rig.plugin->activate(), kResultOk);
    rig.processAndCompare(noiseSignal<float>(300, 0.5, 5), "at the last good rate");
}

// The refused arrangements each depart from the accepted call in a few arguments: a wrong speaker
// layout, a wrong bus count, or a count of 1 with a null list, which must be turned down without
// reading the list.
TEST(Vst3Misuse, OnlyStereoToStereoArrangementsAndBothSampleSizesAreTaken) {
    PluginInstance instance;
    IAudioProcessor& processor = *instance.processor;
    SpeakerArrangement stereo = SpeakerArr::kStereo, mono = SpeakerArr::kMono, pair[2] = {stereo, stereo};
    SpeakerArrangement empty = SpeakerArr::kEmpty;
    EXPECT_EQ(processor.setBusArrangements(&stereo, 1, &stereo, 1), kResultTrue);
    EXPECT_NE(processor.setBusArrangements(&mono, 1, &stereo, 1), kResultTrue);
    EXPECT_NE(processor.setBusArrangements(&stereo, 1, &mono, 1), kResultTrue);
    EXPECT_NE(processor.setBusArrangements(&empty, 1, &stereo, 1), kResultTrue);
    EXPECT_NE(processor.setBusArrangements(pair, 2, &stereo, 1), kResultTrue);
    EXPECT_NE(processor.setBusArrangements(&stereo, 1, pair, 2), kResultTrue);
    EXPECT_NE(processor.setBusArrangements(nullptr, 0, nullptr, 0), kResultTrue);
    EXPECT_NE(processor.setBusArrangements(nullptr, 1, &stereo, 1), kResultTrue);
    for (BusDirection dir : {kInput, kOutput}) {
        // Starts at 0, which is not stereo, so the value checked below must come from the call.
        SpeakerArrangement arrangement = 0;
        EXPECT_EQ(processor.getBusArrangement(dir, 0, arrangement), kResultOk);
        EXPECT_EQ(arrangement, SpeakerArr::kStereo);
        EXPECT_NE(processor.getBusArrangement(dir, 1, arrangement), kResultOk);
    }
    EXPECT_EQ(processor.canProcessSampleSize(kSample32), kResultTrue);
    EXPECT_EQ(processor.canProcessSampleSize(kSample64), kResultTrue);
    // 2 and -1 are the values just outside the two known sample sizes, 0 and 1.
    EXPECT_NE(processor.canProcessSampleSize(2), kResultTrue);
    EXPECT_NE(processor.canProcessSampleSize(-1), kResultTrue);
}

}  // namespace
