// A stand-in VST 2.4 plug-in of the kind old plug-ins are: every text it
// reports (effect, vendor and product names, program, parameter names,
// labels and displays) is Latin-1, not UTF-8. Audio passes through.
#include <cstring>

#include "aeffect.h"

namespace {

// "Lautstärke", "Höhen", "Bässe", "°", "Grundeinstellung" (ä, ö: 0xE4, 0xF6; °: 0xB0).
constexpr const char* kNames[] = {"Lautst\xE4rke", "H\xF6hen", "B\xE4sse"};
// VSTPluginMain clears effect but not these, so they keep their settings across a second call of
// the entry. setParameter and getParameter guard the index before they touch them; the audio path
// reads none of them.
float values[3] = {0.5f, 0.5f, 0.5f};

// The effect, vendor and product texts answer 1; parameter texts, the program name and unknown
// opcodes answer 0. An index outside 0 to 2 leaves the caller's text untouched in the parameter
// cases: index 3 gets 0 and no text.
vst::intptr VST_CALL dispatcher(vst::AEffect*, vst::int32 opcode, vst::int32 index, vst::intptr, void* ptr, float) {
    char* text = static_cast<char*>(ptr);
    const bool parameter = index >= 0 && index < 3;
    switch (opcode) {
        case vst::effGetParamName:
            if (parameter) std::strcpy(text, kNames[index]);
            return 0;
        case vst::effGetParamLabel:
            if (parameter) std::strcpy(text, "\xB0");
            return 0;
        case vst::effGetParamDisplay:
            if (parameter) std::strcpy(text, "\xBD");  // ½
            return 0;
        case vst::effGetProgramName:
            std::strcpy(text, "Grundeinstellung \xA7 1");  // §
            return 0;
        case vst::effGetEffectName:
            std::strcpy(text, "Klangf\xE4rber");
            return 1;
        case vst::effGetVendorString:
            std::strcpy(text, "M\xFCller Ger\xE4tebau");
            return 1;
        case vst::effGetProductString:
            std::strcpy(text, "Klangf\xE4rber \xA9");
            return 1;
        default:
            return 0;
    }
}

void VST_CALL processReplacing(vst::AEffect*, float** in, float** out, vst::int32 frames) {
    // frames counts samples per channel, so 512 frames copy 2048 bytes for each of the two
    // channels that numInputs and numOutputs declare.
    for (int c = 0; c < 2; ++c) std::memcpy(out[c], in[c], sizeof(float) * static_cast<std::size_t>(frames));
}

void VST_CALL setParameter(vst::AEffect*, vst::int32 index, float value) {
    if (index >= 0 && index < 3) values[index] = value;
}
float VST_CALL getParameter(vst::AEffect*, vst::int32 index) { return index >= 0 && index < 3 ? values[index] : 0.0f; }

vst::AEffect effect;

}  // namespace

extern "C" __attribute__((visibility("default"))) vst::AEffect* VSTPluginMain(vst::audioMasterCallback) {
    // Fields not set below must be zero or null rather than left from an earlier call, because the
    // same static object is handed out each time. The caller gets its address, not ownership.
    std::memset(&effect, 0, sizeof effect);
    effect.magic = vst::kEffectMagic;
    effect.dispatcher = dispatcher;
    effect.setParameter = setParameter;
    effect.getParameter = getParameter;
    effect.processReplacing = processReplacing;
    effect.numParams = 3;
    effect.numPrograms = 1;
    effect.numInputs = 2;
    effect.numOutputs = 2;
    effect.flags = vst::effFlagsCanReplacing;
    effect.ioRatio = 1.0f;
    return &effect;
}
