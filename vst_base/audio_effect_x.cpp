/*
 * Answers the 2.x requests first and hands every other opcode to the base dispatcher, so the two
 * switches act as one chain.
 */
#include "audio_effect_x.h"

namespace vst_base {

using namespace vst;

void AudioEffectX::resume() {
    // Only an answer of exactly 1 notifies the host; 0 and -1 send nothing.
    if (canDo("receiveVstMidiEvent") == 1) callHost(audioMasterWantMidi, 0, 1);
}

intptr AudioEffectX::dispatcher(int32 opcode, int32 index, intptr value, void* ptr, float opt) {
    char* text = static_cast<char*>(ptr);
    switch (opcode) {
        case effCanBeAutomated:
            return 1;
        case effGetPlugCategory:
            return getPlugCategory();
        case effGetEffectName:
            // A null text answers 0 without calling the getter.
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
            return 0;
        case effGetVstVersion:
            return kVstVersion;
        default:
            // Control can return to this class from here: the base's effMainsChanged calls the
            // virtual `resume`.
            return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
    }
}

}  // namespace vst_base
