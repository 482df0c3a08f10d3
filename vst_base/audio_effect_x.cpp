#include "audio_effect_x.h"

namespace vst_base {

using namespace vst;

void AudioEffectX::resume() {
    if (canDo("receiveVstMidiEvent") == 1 || (cEffect.flags & effFlagsIsSynth) != 0) wantEvents();
}

intptr AudioEffectX::dispatcher(int32 opcode, int32 index, intptr value, void* ptr, float opt) {
    char* text = static_cast<char*>(ptr);
    switch (opcode) {
        case effCanBeAutomated:
            return canParameterBeAutomated(index) ? 1 : 0;
        case effString2Parameter:
            return text != nullptr && string2parameter(index, text) ? 1 : 0;
        case effGetProgramNameIndexed:
            return text != nullptr && getProgramNameIndexed(static_cast<int32>(value), index, text) ? 1 : 0;
        case effGetParameterProperties:
            return ptr != nullptr && getParameterProperties(index, ptr) ? 1 : 0;
        case effGetPlugCategory:
            return getPlugCategory();
        case effGetEffectName:
            return text != nullptr && getEffectName(text) ? 1 : 0;
        case effGetVendorString:
            return text != nullptr && getVendorString(text) ? 1 : 0;
        case effGetProductString:
            return text != nullptr && getProductString(text) ? 1 : 0;
        case effGetVendorVersion:
            return getVendorVersion();
        case effCanDo:
            // A missing text is asked as the empty text.
            return canDo(text != nullptr ? text : "");
        case effGetTailSize:
            return getTailSize();
        case effGetVstVersion:
            return getVstVersion();
        default:
            return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
    }
}

}  // namespace vst_base
