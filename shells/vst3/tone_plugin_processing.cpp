// The audio processor role: stereo-to-stereo buses, the set-up and the
// processing call. A call the host makes out of order or with buffers that
// do not match what it claimed answers an error and touches nothing.
#include <optional>

#include "parameter_table.h"
#include "plugin_layout.h"
#include "sample_rate.h"
#include "stereo_channels.h"
#include "tone_plugin.h"

namespace tonnerell3::vst3_shell {

using namespace vst3;

namespace {

// Both channel pointers of a bus in the width Sample, or null.
template <typename Sample>
Sample* const* stereoChannels(const AudioBusBuffers& bus) noexcept {
    return core::stereoChannels<Sample>(bus.channelBuffers32, bus.channelBuffers64, bus.numChannels);
}

}  // namespace

tresult TonePlugin::setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs,
                                       int32 numOuts) {
    // Only one stereo bus each way is accepted. Nothing is stored, so after a refusal
    // getBusArrangement still answers stereo.
    if (numIns != 1 || numOuts != 1 || inputs == nullptr || outputs == nullptr) return kResultFalse;
    return inputs[0] == SpeakerArr::kStereo && outputs[0] == SpeakerArr::kStereo ? kResultTrue : kResultFalse;
}

tresult TonePlugin::getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement& arr) {
    if (!isMainBus(dir, index) || isNullReference(arr)) return kInvalidArgument;
    arr = SpeakerArr::kStereo;
    return kResultOk;
}

tresult TonePlugin::canProcessSampleSize(int32 symbolicSampleSize) {
    return symbolicSampleSize == kSample32 || symbolicSampleSize == kSample64 ? kResultTrue : kResultFalse;
}

uint32 TonePlugin::getLatencySamples() { return 0; }

uint32 TonePlugin::getTailSamples() { return kNoTail; }

tresult TonePlugin::setupProcessing(ProcessSetup& setup) {
    if (isNullReference(setup)) return kInvalidArgument;
    const std::optional<float> rate = core::acceptedRate(setup.sampleRate);
    if (!rate || setup.maxSamplesPerBlock <= 0 || canProcessSampleSize(setup.symbolicSampleSize) != kResultTrue)
        return kInvalidArgument;
    // The workflow sets up only an inactive processor, but a host may set up
    // an active one and then fail every block if refused (Qtractor 1.5.4
    // activates first). The instance then sounds as if the host had
    // deactivated around the set-up: the old rate's filter states must not
    // carry over into the new one.
    if (active.load()) effect.reset();
    sampleRate.store(*rate);
    sampleSize.store(setup.symbolicSampleSize);
    maxSamplesPerBlock.store(setup.maxSamplesPerBlock);
    return kResultOk;
}

// Processing needs nothing beyond setActive, which also resets the state.
tresult TonePlugin::setProcessing(TBool /*state*/) { return kResultOk; }

void TonePlugin::takeParameterChanges(IParameterChanges* changes) noexcept {
    if (changes == nullptr) return;
    const int32 count = changes->getParameterCount();
    for (int32 i = 0; i < count; ++i) {
        IParamValueQueue* queue = changes->getParameterData(i);
        if (queue == nullptr) continue;
        const ParamID id = queue->getParameterId();
        const int32 points = queue->getPointCount();
        if (!core::isParameterIndex(id) || points <= 0) continue;
        // A VST 2.4 host would have set the last value before this block.
        int32 offset = 0;
        ParamValue value = 0.0;
        if (queue->getPoint(points - 1, offset, value) == kResultOk) {
            effect.parameters().storeFromHost(int32(id), value, core::ValueSource::kNormalizedValue);
            savedValues.storeFromHost(int32(id), value, core::ValueSource::kNormalizedValue);
        }
    }
}

template <typename Sample>
tresult TonePlugin::processAudio(ProcessData& data, AudioBusBuffers& input, AudioBusBuffers& output) noexcept {
    Sample* const* in = stereoChannels<Sample>(input);
    Sample* const* out = stereoChannels<Sample>(output);
    if (in == nullptr || out == nullptr) return kInvalidArgument;
    // Taken after the buffer checks, so a block refused for its buffers changes no parameter, and
    // before the snapshot below, so the new values already apply to this block.
    takeParameterChanges(data.inputParameterChanges);
    // A set flag would tell the host that a channel is silent, so none may be left over from
    // before.
    output.silenceFlags = 0;
    const double rate = static_cast<double>(sampleRate.load(std::memory_order_relaxed));
    // The snapshot gives the core one fixed set of values for the block, even if another thread
    // stores new ones meanwhile.
    effect.process(effect.parameters().snapshot(), rate, in, out, data.numSamples);
    return kResultOk;
}

tresult TonePlugin::process(ProcessData& data) {
    if (isNullReference(data)) return kInvalidArgument;
    if (!active.load(std::memory_order_relaxed)) return kNotInitialized;
    // Zero and the agreed maximum are both allowed. The sample size must equal the one set up,
    // since it decides how the buffer pointers are read.
    if (data.numSamples < 0 || data.numSamples > maxSamplesPerBlock.load(std::memory_order_relaxed) ||
        data.symbolicSampleSize != sampleSize.load(std::memory_order_relaxed))
        return kInvalidArgument;
    // A host may call with no samples just to deliver parameter changes, possibly without any
    // buses, so this comes before the bus checks.
    if (data.numSamples == 0) {
        takeParameterChanges(data.inputParameterChanges);
        return kResultOk;
    }
    if (data.numInputs < 1 || data.numOutputs < 1 || data.inputs == nullptr || data.outputs == nullptr)
        return kInvalidArgument;
    if (data.symbolicSampleSize == kSample64) return processAudio<double>(data, data.inputs[0], data.outputs[0]);
    return processAudio<float>(data, data.inputs[0], data.outputs[0]);
}

}  // namespace tonnerell3::vst3_shell
