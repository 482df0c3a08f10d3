// The module under test (the path in TONNERELL3_VST3_MODULE, loaded once per
// test program) and one instance of its class, reached the way a host
// reaches it: the factory's createInstance for IComponent, then
// queryInterface for the processor and the controller.
#pragma once

#include <string>
#include <vector>

#include "host_context.h"
#include "host_parameter_changes.h"
#include "memory_stream.h"
#include "vst3_instance.h"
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

// The host kit's instance of the class, made by the test program's host:
// its role pointers for raw calls, and the calls the tests make in the
// order a host makes them.
class PluginInstance : public hostkit::Vst3Instance {
public:
    // Creates and initializes one instance; the test fails (fatal) when any
    // step fails or the component is not its own controller.
    PluginInstance();
    // Deactivates, terminates and releases every reference; the last
    // release must answer 0 and the context must have every reference back.
    ~PluginInstance();

    // setupProcessing at that rate, sample size and largest block (real
    // time); sampleSize follows when the processor takes it.
    vst3::tresult setup(double sampleRate, vst3::int32 sampleSize, vst3::int32 maxBlock = 8192);
    // setActive(true), then setProcessing(true).
    vst3::tresult activate();

    // One block of two channels in one bus each way; outputs may alias inputs.
    template <typename Sample>
    vst3::tresult process(Sample* inL, Sample* inR, Sample* outL, Sample* outR, vst3::int32 frames,
                          vst3::IParameterChanges* changes = nullptr) {
        Sample* inputs[2] = {inL, inR};
        Sample* outputs[2] = {outL, outR};
        return Vst3Instance::process(inputs, 2, outputs, 2, frames, changes);
    }
    vst3::tresult process(vst3::ProcessData& data) { return processor->process(data); }

    // The component state as getState writes it, and setState from bytes.
    std::vector<unsigned char> state();
    vst3::tresult setState(const std::vector<unsigned char>& bytes);

    HostApplication hostContext{"Tonnerell3 test host"};
    vst3::int32 sampleSize = vst3::kSample32;
};

}  // namespace vst3host
