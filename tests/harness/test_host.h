// A minimal host for tests: loads the built plug-in library, answers the
// host callback, records every call it gets, and drives effects only through
// the exported entry and the AEffect record.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "aeffect.h"
#include "plugin_library.h"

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
vsthost::PluginLibrary& pluginLibrary();

// One effect instance, closed with effClose when the handle goes.
class Effect {
public:
    // Calls the named entry with the test host callback; null effect when the
    // entry returns null.
    explicit Effect(const char* entryName = "VSTPluginMain");
    ~Effect();
    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;

    vst::AEffect* aeffect() const { return effect_; }
    explicit operator bool() const { return effect_ != nullptr; }

    vst::intptr dispatch(vst::int32 opcode, vst::int32 index = 0, vst::intptr value = 0, void* ptr = nullptr,
                         float opt = 0.0f) const;
    void setParameter(vst::int32 index, float value) const { effect_->setParameter(effect_, index, value); }
    float getParameter(vst::int32 index) const { return effect_->getParameter(effect_, index); }
    void setSampleRate(float rate) const { dispatch(vst::effSetSampleRate, 0, 0, nullptr, rate); }

    // Processes one block of two channels; outputs may alias inputs.
    void process(float* inL, float* inR, float* outL, float* outR, vst::int32 frames) const;
    void process(double* inL, double* inR, double* outL, double* outR, vst::int32 frames) const;

    // Text request into a buffer pre-filled with fill; returns the buffer.
    std::vector<unsigned char> textRequest(vst::int32 opcode, vst::int32 index, std::size_t size = 128,
                                           unsigned char fill = 0xAA) const;
    std::string text(vst::int32 opcode, vst::int32 index = 0) const;

    // The effect's chunk bytes as effGetChunk hands them over.
    std::vector<unsigned char> chunk(bool isPreset = false) const;
    vst::intptr setChunk(std::vector<unsigned char> bytes, vst::intptr byteCount, bool isPreset = false) const;

    // Sends effClose now (the destructor then does nothing); returns its answer.
    vst::intptr close();

private:
    vst::AEffect* effect_ = nullptr;
};

}  // namespace testhost
