// A stand-in plug-in whose shape each build picks (see CMakeLists.txt):
// FAKE_INPUTS and FAKE_OUTPUTS channels, output o = (o + 1) x input
// (o mod inputs), plus any input past the outputs folded onto output
// (input mod outputs), so every routing shows in the file; or NaN
// everywhere (FAKE_NAN); FAKE_SLEEP_US of sleep per process call; and a
// chunk of FAKE_CHUNK_CLAIM bytes claimed (0: no chunks). Parameters Input,
// Treble and Bass are stored and ignored. With FAKE_LATIN1 every text it
// reports (effect, vendor, product and program names, parameter names,
// labels and displays) is Latin-1, not UTF-8, as old plug-ins' often are.
#include <unistd.h>

#include <cmath>
#include <cstring>

#include "aeffect.h"

namespace {

constexpr int kInputs = FAKE_INPUTS;
constexpr int kOutputs = FAKE_OUTPUTS;
#ifndef FAKE_LATIN1
#define FAKE_LATIN1 0
#endif

#if FAKE_LATIN1
// "Lautstärke", "Höhen", "Bässe" (ä, ö: 0xE4, 0xF6).
constexpr const char* kNames[] = {"Lautst\xE4rke", "H\xF6hen", "B\xE4sse"};
#else
constexpr const char* kNames[] = {"Input", "Treble", "Bass"};
#endif
float values[3] = {0.5f, 0.5f, 0.5f};
unsigned char chunk[16] = {};

// The Latin-1 texts besides the parameter names: "°", "½", "Grundeinstellung
// § 1", "Klangfärber", "Müller Gerätebau", "Klangfärber ©"; nothing when
// the opcode asks for none of them.
const char* latin1Text(vst::int32 opcode) {
    switch (opcode) {
        case vst::effGetParamLabel:
            return "\xB0";
        case vst::effGetParamDisplay:
            return "\xBD";
        case vst::effGetProgramName:
            return "Grundeinstellung \xA7 1";
        case vst::effGetEffectName:
            return "Klangf\xE4rber";
        case vst::effGetVendorString:
            return "M\xFCller Ger\xE4tebau";
        case vst::effGetProductString:
            return "Klangf\xE4rber \xA9";
        default:
            return nullptr;
    }
}

vst::intptr VST_CALL dispatcher(vst::AEffect*, vst::int32 opcode, vst::int32 index, vst::intptr, void* ptr, float) {
    if (opcode == vst::effGetParamName && index >= 0 && index < 3) {
        std::strcpy(static_cast<char*>(ptr), kNames[index]);
        return 0;
    }
    if (const char* text = FAKE_LATIN1 ? latin1Text(opcode) : nullptr) {
        std::strcpy(static_cast<char*>(ptr), text);
        return 1;
    }
    if (opcode == vst::effGetChunk && FAKE_CHUNK_CLAIM > 0) {
        *static_cast<void**>(ptr) = chunk;
        return static_cast<vst::intptr>(FAKE_CHUNK_CLAIM);
    }
    return 0;
}

void VST_CALL processReplacing(vst::AEffect*, float** in, float** out, vst::int32 frames) {
    if (FAKE_SLEEP_US > 0) ::usleep(FAKE_SLEEP_US);
    for (int o = 0; o < kOutputs; ++o) {
        for (vst::int32 i = 0; i < frames; ++i) {
            float value = kInputs > 0 ? static_cast<float>(o + 1) * in[o % kInputs][i] : 0.0f;
            for (int j = kOutputs; j < kInputs; ++j)
                if (j % kOutputs == o) value += in[j][i];
            out[o][i] = FAKE_NAN ? std::nanf("") : value;
        }
    }
}

void VST_CALL setParameter(vst::AEffect*, vst::int32 index, float value) {
    if (index >= 0 && index < 3) values[index] = value;
}
float VST_CALL getParameter(vst::AEffect*, vst::int32 index) { return index >= 0 && index < 3 ? values[index] : 0.0f; }

vst::AEffect effect;

}  // namespace

extern "C" __attribute__((visibility("default"))) vst::AEffect* VSTPluginMain(vst::audioMasterCallback) {
    std::memset(&effect, 0, sizeof effect);
    effect.magic = vst::kEffectMagic;
    effect.dispatcher = dispatcher;
    effect.setParameter = setParameter;
    effect.getParameter = getParameter;
    effect.processReplacing = processReplacing;
    effect.numParams = 3;
    effect.numInputs = kInputs;
    effect.numOutputs = kOutputs;
    effect.flags = vst::effFlagsCanReplacing | (FAKE_CHUNK_CLAIM > 0 ? vst::effFlagsProgramChunks : 0);
    effect.ioRatio = 1.0f;
    return &effect;
}
