// A VST3 module (one class: a component that is its own processor, no
// controller; stereo in, stereo out, each output a copy of its input) that
// refuses on request: the call named in STAND_IN_REFUSES (setupProcessing,
// setActive, setProcessing or process) answers kResultFalse and does
// nothing, as a plug-in does that cannot go on. process refuses from the
// second block on, so that the outputs still hold the first block's audio;
// setProcessing, when it does not refuse, answers kNotImplemented.
#include <cstdlib>
#include <cstring>

#include "audio_processor.h"
#include "plugin_factory.h"

namespace {

using namespace vst3;

// The environment is read anew at each call, so the answer follows the variable as it stands then.
// Names match exactly: "setActive" refuses that call alone, and an unset variable refuses nothing.
bool refuses(const char* call) {
    const char* named = std::getenv("STAND_IN_REFUSES");
    return named != nullptr && std::strcmp(named, call) == 0;
}

// getClassInfo publishes this identifier and createInstance accepts no other, so a host can create
// exactly what the factory lists.
constexpr Uid kClassId = platformUid({0x5EF05E5A, 0x1B2C4D3E, 0x8F901A2B, 0x3C4D5E6F});

// The module's objects are static: reference counts destroy nothing.
tresult found(void* object, void** obj) {
    *obj = object;
    // A null object is how callers say that no interface matched. *obj is null by then too, so a
    // failed query leaves no stale pointer with the host.
    return object != nullptr ? kResultOk : kNoInterface;
}

class StandIn final : public IComponent, public IAudioProcessor {
public:
    tresult VST3_CALL queryInterface(const TUID iid, void** obj) override {
        if (obj == nullptr) return kInvalidArgument;
        // FUnknown and IPluginBase are both answered through the IComponent base, so repeated
        // queries for FUnknown give one address, by which hosts tell that two pointers mean the
        // same object.
        if (sameUid(iid, FUnknown::iid) || sameUid(iid, IPluginBase::iid) || sameUid(iid, IComponent::iid))
            return found(static_cast<IComponent*>(this), obj);
        // The cast moves the address to the second base. Once the pointer is a void* that step can
        // no longer be made, and the host would call through the wrong function table.
        return found(sameUid(iid, IAudioProcessor::iid) ? static_cast<IAudioProcessor*>(this) : nullptr, obj);
    }
    uint32 VST3_CALL addRef() override { return 1; }
    uint32 VST3_CALL release() override { return 1; }

    tresult VST3_CALL initialize(FUnknown*) override {
        // Initializing again lets one more first block through. createInstance hands out a single
        // object, so this restarts the count for every holder of it.
        blocks_ = 0;
        return kResultOk;
    }
    tresult VST3_CALL terminate() override { return kResultOk; }

    tresult VST3_CALL getControllerClassId(TUID) override { return kResultFalse; }
    tresult VST3_CALL setIoMode(IoMode) override { return kResultOk; }
    // Media types other than audio have no bus, in step with getBusInfo, which accepts audio index
    // 0 alone. The direction is ignored, so input and output have one bus each.
    int32 VST3_CALL getBusCount(MediaType type, BusDirection) override { return type == kAudio ? 1 : 0; }
    tresult VST3_CALL getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& bus) override {
        if (type != kAudio || index != 0) return kInvalidArgument;
        bus = BusInfo{};
        bus.mediaType = kAudio;
        bus.direction = dir;
        bus.channelCount = 2;
        bus.busType = kMain;
        bus.flags = BusInfo::kDefaultActive;
        return kResultOk;
    }
    tresult VST3_CALL getRoutingInfo(RoutingInfo&, RoutingInfo&) override { return kNotImplemented; }
    tresult VST3_CALL activateBus(MediaType, BusDirection, int32, TBool) override { return kResultOk; }
    tresult VST3_CALL setActive(TBool) override { return refuses("setActive") ? kResultFalse : kResultOk; }
    tresult VST3_CALL setState(IBStream*) override { return kResultOk; }
    tresult VST3_CALL getState(IBStream*) override { return kResultOk; }

    tresult VST3_CALL setBusArrangements(SpeakerArrangement*, int32, SpeakerArrangement*, int32) override {
        return kResultOk;
    }
    tresult VST3_CALL getBusArrangement(BusDirection, int32, SpeakerArrangement& arrangement) override {
        arrangement = SpeakerArr::kStereo;
        return kResultOk;
    }
    tresult VST3_CALL canProcessSampleSize(int32 size) override {
        return size == kSample32 || size == kSample64 ? kResultOk : kResultFalse;
    }
    uint32 VST3_CALL getLatencySamples() override { return 0; }
    tresult VST3_CALL setupProcessing(ProcessSetup&) override {
        return refuses("setupProcessing") ? kResultFalse : kResultOk;
    }
    // Otherwise not implemented, as in plug-ins that need no such call: no refusal.
    tresult VST3_CALL setProcessing(TBool) override {
        return refuses("setProcessing") ? kResultFalse : kNotImplemented;
    }
    tresult VST3_CALL process(ProcessData& data) override {
        // The count rises before the test, for refused blocks too: the first block gives 1 > 1,
        // false, and is copied; the second gives 2 > 1 and is refused if process is named.
        if (++blocks_ > 1 && refuses("process")) return kResultFalse;
        if (data.numInputs < 1 || data.numOutputs < 1) return kResultOk;
        // 512 samples make 4096 bytes per channel in 64-bit form and 2048 in 32-bit form. The
        // buffer pointers below are chosen by the same test, so size and sample type agree.
        const std::size_t bytes = std::size_t(data.numSamples) * (data.symbolicSampleSize == kSample64 ? 8 : 4);
        for (int32 c = 0; c < data.outputs[0].numChannels && c < data.inputs[0].numChannels; ++c) {
            void* to = data.symbolicSampleSize == kSample64 ? static_cast<void*>(data.outputs[0].channelBuffers64[c])
                                                            : static_cast<void*>(data.outputs[0].channelBuffers32[c]);
            const void* from = data.symbolicSampleSize == kSample64
                                   ? static_cast<const void*>(data.inputs[0].channelBuffers64[c])
                                   : static_cast<const void*>(data.inputs[0].channelBuffers32[c]);
            // memmove, not memcpy, because a host may process in place, with one buffer as both
            // input and output.
            std::memmove(to, from, bytes);
        }
        return kResultOk;
    }
    uint32 VST3_CALL getTailSamples() override { return 0; }

private:
    long blocks_ = 0;
};

class Factory final : public IPluginFactory {
public:
    tresult VST3_CALL queryInterface(const TUID iid, void** obj) override {
        if (obj == nullptr) return kInvalidArgument;
        return found(sameUid(iid, FUnknown::iid) || sameUid(iid, IPluginFactory::iid) ? this : nullptr, obj);
    }
    uint32 VST3_CALL addRef() override { return 1; }
    uint32 VST3_CALL release() override { return 1; }
    tresult VST3_CALL getFactoryInfo(PFactoryInfo* info) override {
        if (info == nullptr) return kInvalidArgument;
        *info = PFactoryInfo{};
        std::strcpy(info->vendor, "Tonnerell3 tests");
        return kResultOk;
    }
    int32 VST3_CALL countClasses() override { return 1; }
    tresult VST3_CALL getClassInfo(int32 index, PClassInfo* info) override {
        if (index != 0 || info == nullptr) return kInvalidArgument;
        *info = PClassInfo{};
        std::memcpy(info->cid, kClassId.data(), sizeof info->cid);
        info->cardinality = PClassInfo::kManyInstances;
        std::strcpy(info->category, kVstAudioEffectClass);
        std::strcpy(info->name, "Refusing stand-in");
        return kResultOk;
    }
    tresult VST3_CALL createInstance(FIDString cid, FIDString iid, void** obj) override {
        // The class is checked before obj is, so the refusal needs its own null test; for the
        // right class queryInterface makes that test and picks the interface.
        if (!sameUid(cid, kClassId)) {
            if (obj != nullptr) *obj = nullptr;
            return kNoInterface;
        }
        return instance_.queryInterface(iid, obj);
    }

private:
    StandIn instance_;
};

Factory factory;

}  // namespace

#define STAND_IN_EXPORT extern "C" __attribute__((visibility("default")))

STAND_IN_EXPORT IPluginFactory* VST3_CALL GetPluginFactory() { return &factory; }
STAND_IN_EXPORT bool ModuleEntry(void*) { return true; }
STAND_IN_EXPORT bool ModuleExit() { return true; }
