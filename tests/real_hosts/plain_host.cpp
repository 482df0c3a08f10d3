// plain_host: renders a stereo file through a VST 2.4 library, a VST3
// module or a CLAP module at one setting, the way a plain host does: the
// module loaded by its exported entry, the setting handed over as the
// plug-in's 12-byte state (the three values, little-endian floats), 32-bit
// blocks of 512 frames. Built from the host kit alone, with no other library
// of the project, so that it builds with an older system's compiler (GCC
// 10 on Debian 11) and the release modules are loaded by that system's C
// and C++ runtimes.
//
//   plain_host vst2|vst3|clap MODULE SIGNAL.wav RENDER.wav INPUT TREBLE BASS
//
// Exit status 0 when the render is written, 1 when a step fails, 2 on a
// usage error.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "audio_processor.h"
#include "clap_module.h"
#include "component.h"
#include "host_context.h"
#include "host_objects.h"
#include "memory_stream.h"
#include "shared_library.h"
#include "stereo_wav.h"
#include "vst2_entry.h"
#include "vst2_instance.h"
#include "vst3_module.h"

#include <clap/ext/state.h>

namespace {

using realhosts::StereoSignal;
// Largest block handed over. The scratch buffers, the size announced to the plug-in and the loop's
// step all take it from here, so they can't disagree.
constexpr int kBlock = 512;

// A failed step, named for the message.
struct Failure {
    // Not a std::exception, so main needs a handler of its own for it.
    std::string what;
};

// The array is taken by reference so that `sizeof values` is the 12 bytes of three floats; a
// pointer parameter would give the pointer's size.
std::vector<unsigned char> stateOf(const float (&values)[3]) {
    std::vector<unsigned char> bytes(sizeof values);
    std::memcpy(bytes.data(), values, sizeof values);  // the machines served are little-endian
    return bytes;
}

// Runs process(inputs, outputs, frames) over the signal block by block,
// each a pair of channel pointers.
template <typename Process>
StereoSignal renderBlocks(const StereoSignal& in, Process process) {
    // The output has as many frames as the input, with no tail and no correction for latency. A
    // signal of 1200 frames runs as blocks of 512, 512 and 176; an empty one never calls
    // `process`.
    StereoSignal out;
    out.sampleRate = in.sampleRate;
    out.left.assign(in.frames(), 0.0f);
    out.right.assign(in.frames(), 0.0f);
    // The input is const but `process` gets plain float pointers, so each block is copied here
    // first, which also keeps the caller's signal intact if a plug-in writes to its input.
    std::vector<float> inL(kBlock), inR(kBlock);
    for (std::size_t at = 0; at < in.frames(); at += kBlock) {
        const int frames = int(std::min<std::size_t>(kBlock, in.frames() - at));
        std::copy_n(in.left.begin() + long(at), frames, inL.begin());
        std::copy_n(in.right.begin() + long(at), frames, inR.begin());
        float* inputs[2] = {inL.data(), inR.data()};
        // Output goes straight into its final place, so `out` must not be resized during the loop.
        float* outputs[2] = {out.left.data() + at, out.right.data() + at};
        process(inputs, outputs, frames);
    }
    return out;
}

StereoSignal renderVst2(const std::string& path, const StereoSignal& in, const std::vector<unsigned char>& state) {
    std::string error;
    // Declared before the instance so that it is destroyed after it, as the instance runs code
    // from this library.
    const auto library = hostkit::SharedLibrary::open(path, error);
    if (!library) throw Failure{"cannot load " + path + ": " + error};
    const hostkit::Vst2Entry entry = hostkit::vst2MainEntry(*library);
    if (entry == nullptr) throw Failure{"no VSTPluginMain or main in " + path};
    hostkit::Vst2Instance effect(entry(&hostkit::quietHostCallback));
    if (!effect) throw Failure{"the entry made no instance"};
    effect.dispatch(vst::effOpen);
    // Rate, block size and state are all set while processing is off; effMainsChanged with 1 then
    // turns it on.
    effect.setSampleRate(float(in.sampleRate));
    effect.dispatch(vst::effSetBlockSize, 0, kBlock);
    // effSetChunk's answer means nothing by the interface; the render shows what it took.
    effect.setChunk(state, vst::intptr(state.size()));
    effect.dispatch(vst::effMainsChanged, 0, 1);
    StereoSignal out =
        renderBlocks(in, [&](float** inputs, float** outputs, int frames) { effect.process(inputs, outputs, frames); });
    effect.dispatch(vst::effMainsChanged, 0, 0);
    effect.close();
    return out;
}

StereoSignal renderVst3(const std::string& path, const StereoSignal& in, const std::vector<unsigned char>& state) {
    using namespace vst3;
    std::string error;
    const auto module = hostkit::Vst3Module::open(path, error);
    if (!module) throw Failure{"cannot load " + path + ": " + error};
    IPluginFactory* factory = module->factory();
    PClassInfo info{};
    // Class 0 is taken without looking at its category, so the module has to list its audio
    // component first.
    if (factory == nullptr || factory->getClassInfo(0, &info) != kResultOk) throw Failure{"no class in the factory"};
    void* object = nullptr;
    if (factory->createInstance(info.cid, IComponent::iid.data(), &object) != kResultOk || object == nullptr)
        throw Failure{"createInstance for IComponent failed"};
    // createInstance was asked for IComponent, so the void pointer already points at that
    // interface and a static_cast is enough. The reference it came with is given back by the
    // release at the end.
    auto* component = static_cast<IComponent*>(object);
    hostkit::HostApplication context("plain_host");
    IAudioProcessor* processor = nullptr;
    hostkit::MemoryStream stream(state);
    ProcessSetup setup{kRealtime, kSample32, kBlock, double(in.sampleRate)};
    // The || chain fixes the order and stops at the first refusal: initialise, fetch the
    // processor, restore the state, set up, activate, then start processing. VST3 allows
    // setupProcessing only while the component is inactive.
    if (component->initialize(&context) != kResultOk ||
        component->queryInterface(IAudioProcessor::iid.data(), reinterpret_cast<void**>(&processor)) != kResultOk ||
        component->setState(&stream) != kResultOk || processor->setupProcessing(setup) != kResultOk ||
        component->setActive(1) != kResultOk || processor->setProcessing(1) != kResultOk)
        throw Failure{"the component refused a step of its set-up"};
    // Set by the first block that fails; later blocks are then skipped and stay silent, and the
    // failure is thrown only after the component has been shut down.
    tresult result = kResultOk;
    StereoSignal out = renderBlocks(in, [&](float** inputs, float** outputs, int frames) {
        AudioBusBuffers inBus{}, outBus{};
        inBus.numChannels = outBus.numChannels = 2;
        inBus.channelBuffers32 = inputs;
        outBus.channelBuffers32 = outputs;
        ProcessData data{};
        data.processMode = kRealtime;
        data.symbolicSampleSize = kSample32;
        data.numSamples = frames;
        data.numInputs = data.numOutputs = 1;
        data.inputs = &inBus;
        data.outputs = &outBus;
        if (result == kResultOk) result = processor->process(data);
    });
    // Shut down in the reverse of the set-up. queryInterface added a reference of its own, so both
    // pointers are released, the component's after terminate.
    processor->setProcessing(0);
    component->setActive(0);
    processor->release();
    component->terminate();
    component->release();
    if (result != kResultOk) throw Failure{"process refused a block"};
    return out;
}

StereoSignal renderClap(const std::string& path, const StereoSignal& in, const std::vector<unsigned char>& state) {
    std::string error;
    const auto module = hostkit::ClapModule::open(path, error);
    if (!module) throw Failure{"cannot load " + path + ": " + error};
    const clap_plugin_factory_t* factory = module->factory();
    const clap_plugin_descriptor_t* descriptor =
        factory != nullptr ? factory->get_plugin_descriptor(factory, 0) : nullptr;
    if (descriptor == nullptr) throw Failure{"no plug-in in the factory"};
    // The plug-in may keep the host record for its whole life, so `host` has to stay in scope
    // until destroy.
    hostkit::ClapHost host("plain_host");
    const clap_plugin_t* plugin = factory->create_plugin(factory, host.record(), descriptor->id);
    if (plugin == nullptr || !plugin->init(plugin)) throw Failure{"create_plugin or init failed"};
    const auto* stateExtension = static_cast<const clap_plugin_state_t*>(plugin->get_extension(plugin, CLAP_EXT_STATE));
    hostkit::ClapInputStream stream(state);
    // The state is loaded before activation, so the plug-in starts with the setting in place. The
    // frame range of 1 to kBlock covers a short last block.
    if (stateExtension == nullptr || !stateExtension->load(plugin, &stream.stream) ||
        !plugin->activate(plugin, double(in.sampleRate), 1, kBlock) || !plugin->start_processing(plugin))
        throw Failure{"the plug-in refused a step of its set-up"};
    // Nothing is added to this list, but CLAP's process call still needs valid event lists in both
    // directions.
    hostkit::ClapEventList events;
    hostkit::ClapOutputEvents sink;
    bool processed = true;
    StereoSignal out = renderBlocks(in, [&](float** inputs, float** outputs, int frames) {
        clap_audio_buffer_t inBuffer{}, outBuffer{};
        inBuffer.channel_count = outBuffer.channel_count = 2;
        inBuffer.data32 = inputs;
        outBuffer.data32 = outputs;
        clap_process_t data{};
        data.steady_time = -1;
        data.frames_count = std::uint32_t(frames);
        data.audio_inputs = &inBuffer;
        data.audio_outputs = &outBuffer;
        data.audio_inputs_count = data.audio_outputs_count = 1;
        data.in_events = events.list();
        data.out_events = &sink.output;
        // The && keeps the plug-in from being called again after an error, while the loop runs on.
        // A status other than CLAP_PROCESS_ERROR counts as success.
        processed = processed && plugin->process(plugin, &data) != CLAP_PROCESS_ERROR;
    });
    // CLAP allows destroy only on a deactivated plug-in, and deactivation comes after processing
    // has stopped; an error is reported once this is done.
    plugin->stop_processing(plugin);
    plugin->deactivate(plugin);
    plugin->destroy(plugin);
    if (!processed) throw Failure{"process answered an error"};
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 8) {
        std::fputs("usage: plain_host vst2|vst3|clap MODULE SIGNAL.wav RENDER.wav INPUT TREBLE BASS\n", stderr);
        return 2;
    }
    const std::string format = argv[1], module = argv[2];
    const float values[3] = {std::strtof(argv[5], nullptr), std::strtof(argv[6], nullptr),
                             std::strtof(argv[7], nullptr)};
    try {
        const StereoSignal in = realhosts::readStereoWav(argv[3]);
        const std::vector<unsigned char> state = stateOf(values);
        StereoSignal out;
        // An unknown format is noticed only here, after the signal has been read, so an unreadable
        // signal gives status 1 whatever the format says.
        if (format == "vst2")
            out = renderVst2(module, in, state);
        else if (format == "vst3")
            out = renderVst3(module, in, state);
        else if (format == "clap")
            out = renderClap(module, in, state);
        else
            return 2;
        // Reached only when a render function has returned, so a failed step leaves whatever is at
        // this path untouched.
        realhosts::writeStereoWav(argv[4], out);
    } catch (const Failure& failure) {
        std::fprintf(stderr, "plain_host %s: %s\n", format.c_str(), failure.what.c_str());
        return 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "plain_host %s: %s\n", format.c_str(), error.what());
        return 1;
    }
    return 0;
}
