/*
 * Drives one VST3 plug-in through its host-side life: create() gathers the component, processor
 * and controller pointers, the setters and process() forward calls to them, and close() undoes it
 * all. The setters record what the plug-in accepted, and close() relies on that record to decide
 * which stop calls to send. process() takes its process mode from the last accepted set-up. The
 * processor calls need a create() that got as far as finding the processor.
 */
#include "vst3_instance.h"

#include <type_traits>

#include "memory_stream.h"

namespace hostkit {

using namespace vst3;

namespace {

// The interface iid of object, or null (and no reference) when it has none.
template <typename Interface>
Interface* queried(FUnknown* object) {
    void* found = nullptr;
    if (object->queryInterface(Interface::iid.data(), &found) != kResultOk) return nullptr;
    return static_cast<Interface*>(found);
}

}  // namespace

bool Vst3Instance::create(IPluginFactory& factory, const TUID cid, FUnknown* context, std::string& error,
                          std::size_t largestState) {
    void* object = nullptr;
    if (factory.createInstance(cid, IComponent::iid.data(), &object) != kResultOk || object == nullptr) {
        error = "VST3 factory did not create the component";
        return false;
    }
    // Stored before initialize, so that close() can still release the component when a later step
    // fails.
    component = static_cast<IComponent*>(object);
    if (component->initialize(context) != kResultOk) {
        error = "VST3 component did not initialize";
        return false;
    }
    processor = queried<IAudioProcessor>(component);
    if (processor == nullptr) {
        error = "VST3 component offers no audio processor";
        return false;
    }
    controller = queried<IEditController>(component);
    // A component that is its own controller is already initialized and holds its own state, so
    // neither is repeated.
    if (controller != nullptr) return true;

    TUID controllerId{};
    // Cleared because it still holds the component, which would otherwise pass the null test
    // below.
    object = nullptr;
    if (component->getControllerClassId(controllerId) != kResultOk ||
        factory.createInstance(controllerId, IEditController::iid.data(), &object) != kResultOk || object == nullptr)
        return true;
    controller = static_cast<IEditController*>(object);
    separateController_ = true;
    if (controller->initialize(context) != kResultOk) {
        error = "VST3 controller did not initialize";
        return false;
    }
    MemoryStream state;
    state.capacity = largestState;
    if (component->getState(&state) == kResultOk) {
        // The bytes move to a new stream so that the controller reads from position 0, wherever
        // the writing left the first one.
        MemoryStream copy(std::move(state.bytes));
        controller->setComponentState(&copy);
    }
    return true;
}

tresult Vst3Instance::setupProcessing(ProcessSetup setup) {
    const tresult answer = processor->setupProcessing(setup);
    if (answer == kResultOk) setup_ = setup;
    return answer;
}

tresult Vst3Instance::setActive(bool on) {
    const tresult answer = component->setActive(on ? 1 : 0);
    // A refused deactivation leaves active_ true, so close() asks again.
    if (answer == kResultOk) active_ = on;
    return answer;
}

tresult Vst3Instance::setProcessing(bool on) {
    const tresult answer = processor->setProcessing(on ? 1 : 0);
    if (answer == kResultOk || answer == kNotImplemented) processing_ = on;
    return answer;
}

template <typename Sample>
tresult Vst3Instance::process(Sample* const* inputs, int32 inputChannels, Sample* const* outputs,
                              int32 outputChannels, int32 frames, IParameterChanges* changes) {
    AudioBusBuffers in{};
    AudioBusBuffers out{};
    in.numChannels = inputChannels;
    out.numChannels = outputChannels;
    if constexpr (std::is_same_v<Sample, float>) {
        in.channelBuffers32 = const_cast<float**>(inputs);
        out.channelBuffers32 = const_cast<float**>(outputs);
    } else {
        in.channelBuffers64 = const_cast<double**>(inputs);
        out.channelBuffers64 = const_cast<double**>(outputs);
    }
    ProcessData data{};
    data.processMode = setup_.processMode;
    data.symbolicSampleSize = std::is_same_v<Sample, float> ? kSample32 : kSample64;
    data.numSamples = frames;
    // With 0 input and 2 output channels, the plug-in is told of 0 input buses and 1 output bus.
    data.numInputs = inputChannels > 0 ? 1 : 0;
    data.numOutputs = outputChannels > 0 ? 1 : 0;
    data.inputs = &in;
    data.outputs = &out;
    data.inputParameterChanges = changes;
    return processor->process(data);
}

// The template's body is visible only here, so other sources can link just these two sample
// widths.
template tresult Vst3Instance::process<float>(float* const*, int32, float* const*, int32, int32, IParameterChanges*);
template tresult Vst3Instance::process<double>(double* const*, int32, double* const*, int32, int32,
                                               IParameterChanges*);

uint32 Vst3Instance::releaseProcessor() {
    const uint32 count = processor->release();
    // Null keeps close() from releasing this reference a second time.
    processor = nullptr;
    return count;
}

uint32 Vst3Instance::close() {
    if (component == nullptr) return 0;
    if (processor != nullptr && processing_) processor->setProcessing(0);
    if (active_) component->setActive(0);
    processing_ = active_ = false;
    // A controller that is the component itself is terminated once, by the next call.
    if (controller != nullptr && separateController_) controller->terminate();
    component->terminate();
    if (controller != nullptr) controller->release();
    if (processor != nullptr) processor->release();
    // Released last: if one object fills all three roles and counts only these references, the
    // count goes 3, 2, 1, 0.
    const uint32 count = component->release();
    component = nullptr;
    processor = nullptr;
    controller = nullptr;
    separateController_ = false;
    return count;
}

}  // namespace hostkit
