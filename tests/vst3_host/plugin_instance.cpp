/*
 * Loads the module on first use and builds plug-in instances from it. Four function-local statics
 * form a chain: the class identifier needs the factory, the factory needs the module, and the
 * module needs the path, so creating the first instance triggers them all. Later instances reuse
 * the results, and a failed load, factory or class query ends the program. On an instance, call
 * setup, then activate, then process; the destructor undoes what the constructor did.
 */
#include "plugin_instance.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "memory_stream.h"

namespace vst3host {

using namespace vst3;

const std::string& modulePath() {
    static const std::string path = [] {
        const char* fromEnvironment = std::getenv("TONNERELL3_VST3_MODULE");
        // getenv answers null for an unset variable, and a std::string must not be built from
        // null.
        return std::string(fromEnvironment != nullptr ? fromEnvironment : "");
    }();
    return path;
}

Vst3Module& module() {
    // Owned by a static, so the module is closed when the program's statics are destroyed, after
    // the tests.
    static std::unique_ptr<Vst3Module> loaded = [] {
        std::string error;
        auto opened = Vst3Module::open(modulePath(), error);
        if (!opened) {
            std::fprintf(stderr, "cannot load module '%s' (set TONNERELL3_VST3_MODULE): %s\n", modulePath().c_str(),
                         error.c_str());
            std::abort();
        }
        return opened;
    }();
    return *loaded;
}

IPluginFactory& factory() {
    static IPluginFactory* held = [] {
        IPluginFactory* f = module().factory();
        if (f == nullptr) {
            std::fprintf(stderr, "GetPluginFactory answered null\n");
            std::abort();
        }
        return f;
    }();
    return *held;
}

// The pointer leads into the static PClassInfo and so stays valid for later createInstance calls.
const int8* classId() {
    static PClassInfo info = [] {
        PClassInfo i{};
        if (factory().getClassInfo(0, &i) != kResultOk) {
            std::fprintf(stderr, "getClassInfo(0) failed\n");
            std::abort();
        }
        return i;
    }();
    return info.cid;
}

PluginInstance::PluginInstance() {
    void* object = nullptr;
    // A constructor has no result to return, and the members below dereference these pointers
    // unchecked, hence the abort.
    if (factory().createInstance(classId(), IComponent::iid.data(), &object) != kResultOk || object == nullptr) {
        ADD_FAILURE() << "createInstance for IComponent failed";
        std::abort();
    }
    component = static_cast<IComponent*>(object);
    // The component may keep references to the context until terminate; hostContext is a member,
    // so it still exists when the destructor's body calls that.
    EXPECT_EQ(component->initialize(&hostContext), kResultOk);
    // Each successful query adds a reference, so three are now held, one per pointer.
    EXPECT_EQ(component->queryInterface(IAudioProcessor::iid.data(), reinterpret_cast<void**>(&processor)), kResultOk);
    EXPECT_EQ(component->queryInterface(IEditController::iid.data(), reinterpret_cast<void**>(&controller)),
              kResultOk);
    // EXPECT only records a failure and carries on, so null pointers have to be stopped here.
    if (processor == nullptr || controller == nullptr) std::abort();
}

PluginInstance::~PluginInstance() {
    // The order matters: deactivate, then terminate, and only then can the context's count be back
    // at the 1 it started with.
    component->setActive(false);
    component->terminate();
    EXPECT_EQ(hostContext.references, 1u) << "the context's references are given back";
    // Null when releaseProcessor was called earlier.
    if (processor != nullptr) processor->release();
    controller->release();
    EXPECT_EQ(component->release(), 0u) << "the last release destroys the instance";
}

tresult PluginInstance::setup(double sampleRate, int32 size, int32 maxBlock) {
    ProcessSetup setup{kRealtime, size, maxBlock, sampleRate};
    const tresult result = processor->setupProcessing(setup);
    // Kept only on success, so blocks built from sampleSize match the width the processor
    // accepted.
    if (result == kResultOk) sampleSize = size;
    return result;
}

tresult PluginInstance::activate() {
    const tresult result = component->setActive(1);
    // Processing starts only if activation succeeded; otherwise the activation's own error is
    // answered.
    return result != kResultOk ? result : processor->setProcessing(1);
}

template <typename Sample>
tresult PluginInstance::process(Sample* inL, Sample* inR, Sample* outL, Sample* outR, int32 frames,
                                IParameterChanges* changes) {
    Sample* inputs[2] = {inL, inR};
    Sample* outputs[2] = {outL, outR};
    AudioBusBuffers in{};
    AudioBusBuffers out{};
    in.numChannels = out.numChannels = 2;
    // Must be if constexpr: the branch for the other width would assign the wrong pointer type and
    // not compile.
    if constexpr (sizeof(Sample) == sizeof(float)) {
        in.channelBuffers32 = inputs;
        out.channelBuffers32 = outputs;
    } else {
        in.channelBuffers64 = inputs;
        out.channelBuffers64 = outputs;
    }
    ProcessData data{};
    data.processMode = kRealtime;
    data.symbolicSampleSize = sizeof(Sample) == sizeof(float) ? kSample32 : kSample64;
    data.numSamples = frames;
    data.numInputs = data.numOutputs = 1;
    data.inputs = &in;
    data.outputs = &out;
    data.inputParameterChanges = changes;
    return processor->process(data);
}

// The template's body is in this source file, so other files can link only to the widths
// instantiated here.
template tresult PluginInstance::process<float>(float*, float*, float*, float*, int32, IParameterChanges*);
template tresult PluginInstance::process<double>(double*, double*, double*, double*, int32, IParameterChanges*);

std::vector<unsigned char> PluginInstance::state() {
    MemoryStream stream;
    EXPECT_EQ(component->getState(&stream), kResultOk);
    // Back at 1 means the plug-in kept no reference to a stream that is about to be destroyed.
    EXPECT_EQ(stream.references, 1u);
    return stream.bytes;
}

tresult PluginInstance::setState(const std::vector<unsigned char>& bytes) {
    MemoryStream stream(bytes);
    return component->setState(&stream);
}

uint32 PluginInstance::releaseProcessor() {
    const uint32 count = processor->release();
    // Cleared so that the destructor does not release it twice. Setup, activate and process
    // dereference this pointer and must not be called afterwards.
    processor = nullptr;
    return count;
}

}  // namespace vst3host
