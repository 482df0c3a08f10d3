// The tests' VST 2.4 host on the host kit: loads the built plug-in library,
// answers the host callback and records every call it gets; effects are
// driven only through the exported entry and the AEffect record.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "aeffect.h"
#include "shared_library.h"
#include "vst2_entry.h"
#include "vst2_instance.h"

namespace testhost {

// One call the effect made to the host callback.
struct HostCall {
    vst::AEffect* effect;
    vst::int32 opcode;
    vst::int32 index;
    vst::intptr value;
};

// What the host callback answers and what it has seen. Tests run on one
// thread at a time through it.
struct HostCallback {
    static vst::intptr versionAnswer;  // answer to audioMasterVersion
    static std::vector<HostCall> calls;
    static vst::intptr VST_CALL callback(vst::AEffect*, vst::int32 opcode, vst::int32 index, vst::intptr value,
                                         void* ptr, float opt);
};

// The plug-in under test: the path in TONNERELL3_PLUGIN. Loaded once per
// test program and kept until it exits.
const std::string& pluginPath();
hostkit::SharedLibrary& pluginLibrary();

// One effect instance of the plug-in under test, closed with effClose when
// the handle goes.
class Effect : public hostkit::Vst2Instance {
public:
    // Calls the named entry with the test host callback; null effect when the
    // entry returns null.
    explicit Effect(const char* entryName = "VSTPluginMain");

    using hostkit::Vst2Instance::process;
    // Processes one block of two channels; outputs may alias inputs.
    void process(float* inL, float* inR, float* outL, float* outR, vst::int32 frames) const;
    void process(double* inL, double* inR, double* outL, double* outR, vst::int32 frames) const;
};

}  // namespace testhost
