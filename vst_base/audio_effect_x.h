// Extension of the base with the VST 2.x requests: identity strings,
// category, capabilities and the interface version.
//
// Of the 2.x requests it answers itself, only these need it: effCanBeAutomated
// answers 1 for every index, effGetTailSize 0, effGetVstVersion 2400;
// effString2Parameter, effGetProgramNameIndexed and effGetParameterProperties
// fall to the base's 0 (no text entry of values, no programs, no
// properties).
#pragma once

#include "audio_effect.h"

namespace vst_base {

class AudioEffectX : public AudioEffect {
public:
    using AudioEffect::AudioEffect;

    // Adds the 2.x requests to the base's answers. Any host thread.
    intptr dispatcher(int32 opcode, int32 index, intptr value, void* ptr, float opt) override;

    // Asks the effect's canDo about MIDI events and, when it wants them,
    // tells the host.
    void resume() override;

    // Identity: host buffers hold the interface's cap + 1 bytes.
    virtual bool getEffectName(char*) { return false; }
    virtual bool getVendorString(char*) { return false; }
    virtual bool getProductString(char*) { return false; }
    virtual int32 getVendorVersion() { return 0; }
    virtual vst::VstPlugCategory getPlugCategory() { return vst::kPlugCategUnknown; }

    // 1 yes, -1 no, 0 don't know.
    virtual int32 canDo(const char*) { return 0; }
};

}  // namespace vst_base
