// Base of an effect: owns the AEffect record handed to the host, turns the
// host's numbered requests into calls of virtual operations, and gives the
// interface's default answers. Knows nothing of any particular effect.
//
// It holds only what an effect of this project overrides or calls and what
// the base itself must answer: effOpen, effSetProgram, effGetProgram and
// effSetBlockSize change nothing and answer 0; effMainsChanged calls resume
// for a value other than 0 and answers 0; effClose destroys the instance and
// answers 1; effSetSampleRate stores the rate; effIdentify answers 'NvEf';
// every request it does not know answers 0. The 2.x requests are
// AudioEffectX's.
#pragma once

#include <atomic>

#include "aeffect.h"

namespace vst_base {

using vst::AEffect;
using vst::audioMasterCallback;
using vst::int32;
using vst::intptr;

class AudioEffect {
public:
    // Fills the AEffect record with the base's values: 1 input, 2 outputs,
    // no flags, identifier 'NoEf', version 1; sample rate 44100.
    AudioEffect(audioMasterCallback audioMaster, int32 numPrograms, int32 numParams);
    virtual ~AudioEffect() = default;

    AudioEffect(const AudioEffect&) = delete;
    AudioEffect& operator=(const AudioEffect&) = delete;

    // Answers one host request. effClose destroys this instance (it must have
    // been created with plain new) and answers 1. Any host thread.
    virtual intptr dispatcher(int32 opcode, int32 index, intptr value, void* ptr, float opt);

    // effMainsChanged with a value other than 0; the base does nothing.
    virtual void resume() {}

    // The program name; there are no programs to switch between.
    virtual void setProgramName(char*) {}
    virtual void getProgramName(char*) {}

    // Parameters: host buffers hold kVstMaxParamStrLen + 1 bytes.
    virtual void setParameter(int32, float) {}
    virtual float getParameter(int32) { return 0.0f; }
    virtual void getParameterLabel(int32, char*) {}
    virtual void getParameterDisplay(int32, char*) {}
    virtual void getParameterName(int32, char*) {}

    // Settings chunk: getChunk stores a block address and answers its size.
    virtual int32 getChunk(void**, bool /*isPreset*/) { return 0; }
    virtual int32 setChunk(void*, int32 /*byteSize*/, bool /*isPreset*/) { return 0; }

    // Audio, on the host's audio thread; must not allocate or lock.
    virtual void processReplacing(float**, float**, int32) {}
    virtual void processDoubleReplacing(double**, double**, int32) {}

    // The record the host drives this instance through.
    AEffect* getAeffect() { return &cEffect; }

    // Current sample rate in Hz; safe from the audio thread while the host
    // sets it from another one.
    float getSampleRate() const { return sampleRate.load(std::memory_order_relaxed); }

    // Setters of AEffect values, for the derived constructor.
    void setNumInputs(int32 inputs) { cEffect.numInputs = inputs; }
    void setNumOutputs(int32 outputs) { cEffect.numOutputs = outputs; }
    void setUniqueID(int32 id) { cEffect.uniqueID = id; }
    void canProcessReplacing(bool state = true) { setFlag(vst::effFlagsCanReplacing, state); }
    void canDoubleReplacing(bool state = true) { setFlag(vst::effFlagsCanDoubleReplacing, state); }
    void programsAreChunks(bool state = true) { setFlag(vst::effFlagsProgramChunks, state); }

protected:
    // Sends one request to the host; 0 when there is no host callback.
    intptr callHost(int32 opcode, int32 index = 0, intptr value = 0, void* ptr = nullptr, float opt = 0.0f);

    audioMasterCallback audioMaster;
    std::atomic<float> sampleRate{44100.0f};
    AEffect cEffect{};

private:
    void setFlag(int32 flag, bool state) {
        cEffect.flags = state ? (cEffect.flags | flag) : (cEffect.flags & ~flag);
    }
};

static_assert(std::atomic<float>::is_always_lock_free, "the sample rate must be shared without a lock");

}  // namespace vst_base
