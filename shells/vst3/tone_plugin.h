// The VST3 face of the effect: one object that is the component, the audio
// processor and the edit controller ("single component" effect), mapping
// each call onto the format-neutral core.
#pragma once

#include <atomic>

#include "audio_processor.h"
#include "component.h"
#include "edit_controller.h"
#include "tone_effect.h"

namespace tonnerell3::vst3_shell {

// The interface's names the declarations below use.
using vst3::AudioBusBuffers;
using vst3::BusDirection;
using vst3::BusInfo;
using vst3::FIDString;
using vst3::FUnknown;
using vst3::IAudioProcessor;
using vst3::IBStream;
using vst3::IComponent;
using vst3::IComponentHandler;
using vst3::IEditController;
using vst3::int32;
using vst3::IoMode;
using vst3::IParameterChanges;
using vst3::IPlugView;
using vst3::kSample32;
using vst3::MediaType;
using vst3::ParameterInfo;
using vst3::ParamID;
using vst3::ParamValue;
using vst3::ProcessData;
using vst3::ProcessSetup;
using vst3::RoutingInfo;
using vst3::SpeakerArrangement;
using vst3::String128;
using vst3::TBool;
using vst3::TChar;
using vst3::tresult;
using vst3::TUID;
using vst3::uint32;

class TonePlugin final : public IComponent, public IAudioProcessor, public IEditController {
public:
    // A new instance with one reference, or null when memory runs out.
    // Seeds the noise from rand like every new instance. Never throws.
    static TonePlugin* create() noexcept;

    // FUnknown, shared by the three roles. Any thread.
    tresult VST3_CALL queryInterface(const TUID iid, void** obj) override;
    uint32 VST3_CALL addRef() override;
    uint32 VST3_CALL release() override;

    // IPluginBase, shared by the component and the controller.
    tresult VST3_CALL initialize(FUnknown* context) override;
    tresult VST3_CALL terminate() override;

    // IComponent. Host's main thread.
    tresult VST3_CALL getControllerClassId(TUID classId) override;
    tresult VST3_CALL setIoMode(IoMode mode) override;
    int32 VST3_CALL getBusCount(MediaType type, BusDirection dir) override;
    tresult VST3_CALL getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& bus) override;
    tresult VST3_CALL getRoutingInfo(RoutingInfo& inInfo, RoutingInfo& outInfo) override;
    tresult VST3_CALL activateBus(MediaType type, BusDirection dir, int32 index, TBool state) override;
    // setActive(true) on an inactive instance resets the audio state to that
    // of a new instance, as LV2's activate does; setActive(false) keeps it.
    // Before any setupProcessing the instance processes at 44100 Hz. Host's
    // main thread, never while process runs.
    tresult VST3_CALL setActive(TBool state) override;
    // The state of both roles is the 12-byte settings chunk of the values
    // last set, each by whichever came last: setParamNormalized or a
    // process queue (a host may save before any block has carried its
    // values to the processor, or tell only the processor). setState restores the
    // processor's and the controller's values (each limited to [0, 1], a
    // non-finite one as the default). Host's main thread; a short, long or
    // unreadable stream changes nothing.
    tresult VST3_CALL setState(IBStream* state) override;
    tresult VST3_CALL getState(IBStream* state) override;

    // IAudioProcessor. Set-up calls from the main thread; process from the
    // audio thread only, allocating, locking and throwing nothing. Queue
    // points are normalised values: limited to [0, 1], a non-finite one
    // stored as the default. setupProcessing while active is taken too and
    // resets the audio state as setActive(true) on an inactive instance
    // does (so never while process runs); a set-up refused keeps the last
    // good one.
    tresult VST3_CALL setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs,
                                         int32 numOuts) override;
    tresult VST3_CALL getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement& arr) override;
    tresult VST3_CALL canProcessSampleSize(int32 symbolicSampleSize) override;
    uint32 VST3_CALL getLatencySamples() override;
    tresult VST3_CALL setupProcessing(ProcessSetup& setup) override;
    tresult VST3_CALL setProcessing(TBool state) override;
    tresult VST3_CALL process(ProcessData& data) override;
    uint32 VST3_CALL getTailSamples() override;

    // IEditController. Any thread. The controller keeps values of its own:
    // setParamNormalized changes what getParamNormalized answers, never the
    // audio, which follows the queues and the component state only.
    // setComponentState restores the controller's values and what a saved
    // state holds, not the processor's.
    tresult VST3_CALL setComponentState(IBStream* state) override;
    int32 VST3_CALL getParameterCount() override;
    tresult VST3_CALL getParameterInfo(int32 paramIndex, ParameterInfo& info) override;
    tresult VST3_CALL getParamStringByValue(ParamID id, ParamValue valueNormalized, String128 string) override;
    tresult VST3_CALL getParamValueByString(ParamID id, TChar* string, ParamValue& valueNormalized) override;
    ParamValue VST3_CALL normalizedParamToPlain(ParamID id, ParamValue valueNormalized) override;
    ParamValue VST3_CALL plainParamToNormalized(ParamID id, ParamValue plainValue) override;
    ParamValue VST3_CALL getParamNormalized(ParamID id) override;
    tresult VST3_CALL setParamNormalized(ParamID id, ParamValue value) override;
    tresult VST3_CALL setComponentHandler(IComponentHandler* handler) override;
    IPlugView* VST3_CALL createView(FIDString name) override;

private:
    TonePlugin() noexcept = default;
    ~TonePlugin() = default;

    template <typename Sample>
    tresult processAudio(ProcessData& data, AudioBusBuffers& input, AudioBusBuffers& output) noexcept;
    void takeParameterChanges(IParameterChanges* changes) noexcept;

    // The processor's values are effect.parameters(); the controller's are
    // controllerValues; savedValues are what a saved state holds, written
    // by both (single aligned floats: the last write wins).
    core::ToneEffect effect;
    core::ParameterValues controllerValues;
    core::ParameterValues savedValues;
    std::atomic<uint32> references{1};
    std::atomic<bool> active{false};
    // Set by setupProcessing; the rate as the core keeps it
    // (core::acceptedRate).
    std::atomic<float> sampleRate{44100.0f};
    std::atomic<int32> sampleSize{kSample32};
    std::atomic<int32> maxSamplesPerBlock{0x7FFFFFFF};
};

}  // namespace tonnerell3::vst3_shell
