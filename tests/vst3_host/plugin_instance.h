// The module under test (the path in TONNERELL3_VST3_MODULE, loaded once per
// test program) and one instance of its class, reached the way a host
// reaches it: the factory's createInstance for IComponent, then
// queryInterface for the processor and the controller.
#pragma once

#include <string>
#include <vector>

#include "audio_processor.h"
#include "component.h"
#include "edit_controller.h"
#include "host_context.h"
#include "host_parameter_changes.h"
#include "memory_stream.h"
#include "vst3_module.h"

namespace vst3host {

// The host kit's objects, under the names the tests know.
using hostkit::HostApplication;
using hostkit::MemoryStream;
using hostkit::ParameterChanges;
using hostkit::ParamValueQueue;
using hostkit::Vst3Module;

const std::string& modulePath();
Vst3Module& module();
// The factory, with one reference held until the program ends.
vst3::IPluginFactory& factory();
// The class identifier of the factory's first class.
const vst3::int8* classId();

class PluginInstance {
public:
    // Creates and initializes one instance; the test fails (fatal) when any
    // step fails.
    PluginInstance();
    // Deactivates, terminates and releases every reference; the last
    // release must answer 0.
    ~PluginInstance();
    PluginInstance(const PluginInstance&) = delete;
    PluginInstance& operator=(const PluginInstance&) = delete;

    // setupProcessing, then setActive(true) and setProcessing(true).
    vst3::tresult setup(double sampleRate, vst3::int32 sampleSize, vst3::int32 maxBlock = 8192);
    vst3::tresult activate();

    // One block of two channels in one bus each way; outputs may alias inputs.
    template <typename Sample>
    vst3::tresult process(Sample* inL, Sample* inR, Sample* outL, Sample* outR, vst3::int32 frames,
                          vst3::IParameterChanges* changes = nullptr);
    vst3::tresult process(vst3::ProcessData& data) { return processor->process(data); }

    // The component state as getState writes it, and setState from bytes.
    std::vector<unsigned char> state();
    vst3::tresult setState(const std::vector<unsigned char>& bytes);

    // Releases one role's interface early (its pointer becomes null); answers release's count.
    vst3::uint32 releaseProcessor();

    vst3::IComponent* component = nullptr;
    vst3::IAudioProcessor* processor = nullptr;
    vst3::IEditController* controller = nullptr;
    HostApplication hostContext{"Tonnerell3 test host"};
    vst3::int32 sampleSize = vst3::kSample32;
};

}  // namespace vst3host
