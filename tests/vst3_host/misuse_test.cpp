// Host misuse: calls out of order, odd set-ups, buses and buffers that do not
// match what the host claims. Each gets an error or nothing, touches no
// sample, and leaves the chain where it was (the model, which did not run,
// still matches the next good block).
#include <gtest/gtest.h>

#include <limits>

#include "host_parameter_changes.h"
#include "seeded_plugin.h"

using namespace vst3;
using namespace vst3host;
using testcommon::noiseSignal;

namespace {

constexpr float kUntouched = -7.0f;

// A block of 64 frames into buffers filled with kUntouched.
struct Block : testcommon::StereoBlock<float> {
    AudioBusBuffers inBus{};
    AudioBusBuffers outBus{};
    ProcessData data{};
    Block() : StereoBlock(noiseSignal<float>(64, 0.5, 9), kUntouched) {
        inBus.numChannels = outBus.numChannels = 2;
        inBus.channelBuffers32 = inputs;
        outBus.channelBuffers32 = outputs;
        data.symbolicSampleSize = kSample32;
        data.numSamples = 64;
        data.numInputs = data.numOutputs = 1;
        data.inputs = &inBus;
        data.outputs = &outBus;
    }
};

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
    ProcessSetup small{kRealtime, kSample32, 32, 44100.0};
    rig.plugin->component->setActive(0);
    ASSERT_EQ(rig.plugin->processor->setupProcessing(small), kResultOk);
    ASSERT_EQ(rig.plugin->activate(), kResultOk);

    ParameterChanges changes;
    changes.add(1, {{0, 0.9}});
    const struct {
        const char* what;
        void (*spoil)(Block&);
    } cases[] = {
        {"more frames than the set-up's largest block", [](Block& b) { b.data.numSamples = 33; }},
        {"negative frames", [](Block& b) { b.data.numSamples = -1; }},
        {"the other sample size", [](Block& b) { b.data.symbolicSampleSize = kSample64; }},
        {"an unknown sample size", [](Block& b) { b.data.symbolicSampleSize = 5; }},
        {"no input bus", [](Block& b) { b.data.numInputs = 0; }},
        {"no output bus", [](Block& b) { b.data.numOutputs = 0; }},
        {"null input buses", [](Block& b) { b.data.inputs = nullptr; }},
        {"null output buses", [](Block& b) { b.data.outputs = nullptr; }},
        {"a mono input bus", [](Block& b) { b.inBus.numChannels = 1; }},
        {"a mono output bus", [](Block& b) { b.outBus.numChannels = 1; }},
        {"no input channels", [](Block& b) { b.inBus.channelBuffers32 = nullptr; }},
        {"no output channels", [](Block& b) { b.outBus.channelBuffers32 = nullptr; }},
        {"a null input channel", [](Block& b) { b.inputs[1] = nullptr; }},
        {"a null output channel", [](Block& b) { b.outputs[0] = nullptr; }},
    };
    for (const auto& c : cases) {
        Block block;
        block.data.numSamples = 32;
        block.data.inputParameterChanges = &changes;
        c.spoil(block);
        EXPECT_NE(rig.plugin->process(block.data), kResultOk) << c.what;
        EXPECT_TRUE(block.untouched()) << c.what;
    }
    EXPECT_EQ(rig.plugin->controller->getParamNormalized(1), 0.5) << "a refused block takes no changes";
    rig.processAndCompare(noiseSignal<float>(32, 0.5, 4), "a good block after the refused ones");
}

TEST(Vst3Misuse, OddSetUpsAreRefusedAndTheLastGoodOneStays) {
    SeededPlugin rig(42);
    rig.reconfigure(22050.0, kSample32);
    rig.settings.sampleRate = 22050.0f;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const ProcessSetup odd[] = {
        {kRealtime, kSample32, 512, 0.0},   {kRealtime, kSample32, 512, -44100.0}, {kRealtime, kSample32, 512, nan},
        {kRealtime, kSample32, 512, inf},   {kRealtime, kSample32, 512, 1e300},    {kRealtime, kSample32, 0, 44100.0},
        {kRealtime, kSample32, -5, 44100.0}, {kRealtime, 2, 512, 44100.0},         {kRealtime, -1, 512, 44100.0},
    };
    rig.plugin->component->setActive(0);
    for (ProcessSetup setup : odd)
        EXPECT_NE(rig.plugin->processor->setupProcessing(setup), kResultOk)
            << setup.sampleRate << " Hz, block " << setup.maxSamplesPerBlock << ", size " << setup.symbolicSampleSize;
    ASSERT_EQ(rig.plugin->activate(), kResultOk);
    rig.processAndCompare(noiseSignal<float>(300, 0.5, 5), "at the last good rate");
}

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
        SpeakerArrangement arrangement = 0;
        EXPECT_EQ(processor.getBusArrangement(dir, 0, arrangement), kResultOk);
        EXPECT_EQ(arrangement, SpeakerArr::kStereo);
        EXPECT_NE(processor.getBusArrangement(dir, 1, arrangement), kResultOk);
    }
    EXPECT_EQ(processor.canProcessSampleSize(kSample32), kResultTrue);
    EXPECT_EQ(processor.canProcessSampleSize(kSample64), kResultTrue);
    EXPECT_NE(processor.canProcessSampleSize(2), kResultTrue);
    EXPECT_NE(processor.canProcessSampleSize(-1), kResultTrue);
}

}  // namespace
