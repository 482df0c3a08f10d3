// Extension of the base with the VST 2.x requests: identity strings,
// category, capabilities and the interface version.
#pragma once

#include "audio_effect.h"

namespace vst_base {

class AudioEffectX : public AudioEffect {
public:
    using AudioEffect::AudioEffect;

    // Adds the 2.x requests to the base's answers. Any host thread.
    intptr dispatcher(int32 opcode, int32 index, intptr value, void* ptr, float opt) override;

    // Asks the effect's canDo about MIDI events and, when it wants them or is
    // a synthesizer, tells the host.
    void resume() override;

    virtual bool canParameterBeAutomated(int32) { return true; }
    virtual bool string2parameter(int32, char*) { return false; }
    virtual bool getProgramNameIndexed(int32 /*category*/, int32 /*index*/, char*) { return false; }
    virtual bool getParameterProperties(int32, void*) { return false; }

    // Identity: host buffers hold the interface's cap + 1 bytes.
    virtual bool getEffectName(char*) { return false; }
    virtual bool getVendorString(char*) { return false; }
    virtual bool getProductString(char*) { return false; }
    virtual int32 getVendorVersion() { return 0; }
    virtual vst::VstPlugCategory getPlugCategory() { return vst::kPlugCategUnknown; }

    // 1 yes, -1 no, 0 don't know.
    virtual int32 canDo(const char*) { return 0; }
    virtual int32 getTailSize() { return 0; }
    virtual int32 getVstVersion() { return vst::kVstVersion; }

protected:
    // Asks the host for MIDI events.
    void wantEvents() { callHost(vst::audioMasterWantMidi, 0, 1); }
};

}  // namespace vst_base
