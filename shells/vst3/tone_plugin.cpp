// Creation, reference counting, interface discovery and the component role.
#include "tone_plugin.h"

#include <new>

#include "plugin_layout.h"
#include "state_stream.h"
#include "text16.h"

namespace tonnerell3::vst3_shell {

using namespace vst3;

namespace {
bool isMainAudioBus(MediaType type, BusDirection dir, int32 index) { return type == kAudio && isMainBus(dir, index); }
}  // namespace

TonePlugin* TonePlugin::create() noexcept { return new (std::nothrow) TonePlugin(); }

tresult TonePlugin::queryInterface(const TUID iid, void** obj) {
    if (obj == nullptr) return kInvalidArgument;
    *obj = nullptr;
    if (sameUid(iid, FUnknown::iid) || sameUid(iid, IPluginBase::iid) || sameUid(iid, IComponent::iid))
        *obj = static_cast<IComponent*>(this);
    else if (sameUid(iid, IAudioProcessor::iid))
        *obj = static_cast<IAudioProcessor*>(this);
    else if (sameUid(iid, IEditController::iid))
        *obj = static_cast<IEditController*>(this);
    else
        return kNoInterface;
    addRef();
    return kResultOk;
}

uint32 TonePlugin::addRef() { return references.fetch_add(1, std::memory_order_relaxed) + 1; }

uint32 TonePlugin::release() {
    const uint32 left = references.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) delete this;
    return left;
}

// Nothing to set up or take down: the instance is complete from creation.
tresult TonePlugin::initialize(FUnknown* /*context*/) { return kResultOk; }

tresult TonePlugin::terminate() {
    active.store(false);
    return kResultOk;
}

// The same object is the controller; hosts find it through queryInterface.
tresult TonePlugin::getControllerClassId(TUID /*classId*/) { return kNotImplemented; }

tresult TonePlugin::setIoMode(IoMode /*mode*/) { return kNotImplemented; }

int32 TonePlugin::getBusCount(MediaType type, BusDirection dir) {
    return type == kAudio && (dir == kInput || dir == kOutput) ? 1 : 0;
}

tresult TonePlugin::getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& bus) {
    if (!isMainAudioBus(type, dir, index) || isNullReference(bus)) return kInvalidArgument;
    bus.mediaType = type;
    bus.direction = dir;
    bus.channelCount = kChannels;
    copyToString16(dir == kInput ? "Stereo In" : "Stereo Out", bus.name);
    bus.busType = kMain;
    bus.flags = BusInfo::kDefaultActive;
    return kResultOk;
}

tresult TonePlugin::getRoutingInfo(RoutingInfo& /*inInfo*/, RoutingInfo& /*outInfo*/) { return kNotImplemented; }

tresult TonePlugin::activateBus(MediaType type, BusDirection dir, int32 index, TBool /*state*/) {
    return isMainAudioBus(type, dir, index) ? kResultOk : kInvalidArgument;
}

tresult TonePlugin::setActive(TBool state) {
    // A host deactivates around a change of rate or block size; the old
    // rate's filter states must not carry over into the new one.
    if (state != 0 && !active.load()) effect.reset();
    active.store(state != 0);
    return kResultOk;
}

// The object is its own controller, so a host that restores the component
// alone still sees the restored values.
tresult TonePlugin::setState(IBStream* state) {
    const tresult result = readSettings(state, effect.parameters());
    if (result == kResultOk) {
        controllerValues.copyFrom(effect.parameters());
        savedValues.copyFrom(effect.parameters());
    }
    return result;
}

// The values last set through either role: a host that sets values and saves
// before any block has carried them to the processor still saves them, and
// so does one that hands its values to the processor alone.
tresult TonePlugin::getState(IBStream* state) { return writeSettings(state, savedValues); }

}  // namespace tonnerell3::vst3_shell
