// The VST 2.4 binary interface: the AEffect record a plug-in hands its host,
// the callback type through which it talks back, and the request numbers and
// flags under their interface names. Written from the publicly documented
// binary layout; it knows nothing about any particular effect.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(_WIN32)
#define VST_CALL __cdecl
#else
#define VST_CALL
#endif

namespace vst {

using int32 = std::int32_t;
using intptr = std::intptr_t;

struct AEffect;

// Host callback: (effect, request, index, value, pointer, float) -> answer.
using audioMasterCallback = intptr(VST_CALL*)(AEffect*, int32, int32, intptr, void*, float);

using DispatcherProc = intptr(VST_CALL*)(AEffect*, int32, int32, intptr, void*, float);
using ProcessProc = void(VST_CALL*)(AEffect*, float**, float**, int32);
using ProcessDoubleProc = void(VST_CALL*)(AEffect*, double**, double**, int32);
using SetParameterProc = void(VST_CALL*)(AEffect*, int32, float);
using GetParameterProc = float(VST_CALL*)(AEffect*, int32);

// Field order and sizes are the interface: 192 bytes on x86-64, 144 on
// 32-bit x86, natural alignment (the interface is declared with 8-byte
// packing, which natural alignment never exceeds here).
struct AEffect {
    int32 magic;
    DispatcherProc dispatcher;
    ProcessProc process;  // deprecated accumulating entry
    SetParameterProc setParameter;
    GetParameterProc getParameter;
    int32 numPrograms;
    int32 numParams;
    int32 numInputs;
    int32 numOutputs;
    int32 flags;
    intptr resvd1;
    intptr resvd2;
    int32 initialDelay;
    int32 realQualities;
    int32 offQualities;
    float ioRatio;
    void* object;
    void* user;
    int32 uniqueID;
    int32 version;
    ProcessProc processReplacing;
    ProcessDoubleProc processDoubleReplacing;
    char future[56];
};

static_assert(offsetof(AEffect, magic) == 0);
static_assert(offsetof(AEffect, dispatcher) == sizeof(void*));
static_assert(offsetof(AEffect, numPrograms) == 5 * sizeof(void*));
static_assert(offsetof(AEffect, flags) == 5 * sizeof(void*) + 16);
static_assert(offsetof(AEffect, object) == (sizeof(void*) == 8 ? 96 : 64));
static_assert(offsetof(AEffect, uniqueID) == (sizeof(void*) == 8 ? 112 : 72));
static_assert(offsetof(AEffect, processDoubleReplacing) == (sizeof(void*) == 8 ? 128 : 84));
static_assert(sizeof(AEffect) == (sizeof(void*) == 8 ? 192 : 144));

// Four-character codes are read big-endian: 'N','v','E','f' -> 0x4E764566.
constexpr int32 fourCharCode(const char (&code)[5]) {
    return static_cast<int32>((static_cast<std::uint32_t>(static_cast<unsigned char>(code[0])) << 24) |
                              (static_cast<std::uint32_t>(static_cast<unsigned char>(code[1])) << 16) |
                              (static_cast<std::uint32_t>(static_cast<unsigned char>(code[2])) << 8) |
                              static_cast<std::uint32_t>(static_cast<unsigned char>(code[3])));
}

inline constexpr int32 kEffectMagic = fourCharCode("VstP");
inline constexpr int32 kVstVersion = 2400;

// Flags of AEffect::flags.
enum : int32 {
    effFlagsHasEditor = 1 << 0,
    effFlagsCanReplacing = 1 << 4,
    effFlagsProgramChunks = 1 << 5,
    effFlagsIsSynth = 1 << 8,
    effFlagsNoSoundInStop = 1 << 9,
    effFlagsCanDoubleReplacing = 1 << 12,
};

// Requests from the host to the effect (dispatcher opcodes).
enum : int32 {
    effOpen = 0,
    effClose = 1,
    effSetProgram = 2,
    effGetProgram = 3,
    effSetProgramName = 4,
    effGetProgramName = 5,
    effGetParamLabel = 6,
    effGetParamDisplay = 7,
    effGetParamName = 8,
    effSetSampleRate = 10,
    effSetBlockSize = 11,
    effMainsChanged = 12,
    effEditGetRect = 13,
    effEditOpen = 14,
    effEditClose = 15,
    effEditIdle = 19,
    effIdentify = 22,
    effGetChunk = 23,
    effSetChunk = 24,
    effProcessEvents = 25,
    effCanBeAutomated = 26,
    effString2Parameter = 27,
    effGetProgramNameIndexed = 29,
    effGetInputProperties = 33,
    effGetOutputProperties = 34,
    effGetPlugCategory = 35,
    effSetSpeakerArrangement = 42,
    effSetBypass = 44,
    effGetEffectName = 45,
    effGetVendorString = 47,
    effGetProductString = 48,
    effGetVendorVersion = 49,
    effVendorSpecific = 50,
    effCanDo = 51,
    effGetTailSize = 52,
    effIdle = 53,
    effGetParameterProperties = 56,
    effGetVstVersion = 58,
    effStartProcess = 71,
    effStopProcess = 72,
    effSetProcessPrecision = 77,
};

// Requests from the effect to the host (callback opcodes).
enum : int32 {
    audioMasterAutomate = 0,
    audioMasterVersion = 1,
    audioMasterCurrentId = 2,
    audioMasterIdle = 3,
    audioMasterWantMidi = 6,
    audioMasterGetTime = 7,
    audioMasterIOChanged = 13,
    audioMasterGetSampleRate = 16,
    audioMasterGetBlockSize = 17,
    audioMasterGetCurrentProcessLevel = 23,
    audioMasterGetVendorString = 32,
    audioMasterGetProductString = 33,
    audioMasterGetVendorVersion = 34,
    audioMasterCanDo = 37,
    audioMasterGetLanguage = 38,
    audioMasterUpdateDisplay = 42,
    audioMasterBeginEdit = 43,
    audioMasterEndEdit = 44,
};

// Text limits of the interface (characters, not counting the final zero).
inline constexpr int32 kVstMaxProgNameLen = 24;
inline constexpr int32 kVstMaxParamStrLen = 8;
inline constexpr int32 kVstMaxVendorStrLen = 64;
inline constexpr int32 kVstMaxProductStrLen = 64;
inline constexpr int32 kVstMaxEffectNameLen = 32;

// Answers of the host to audioMasterGetCurrentProcessLevel.
enum VstProcessLevels : int32 {
    kVstProcessLevelUnknown = 0,
    kVstProcessLevelUser = 1,
    kVstProcessLevelRealtime = 2,
    kVstProcessLevelPrefetch = 3,
    kVstProcessLevelOffline = 4,
};

// Host language, answered to audioMasterGetLanguage.
enum VstHostLanguage : int32 {
    kVstLangEnglish = 1,
};

// Values of effSetProcessPrecision.
enum VstProcessPrecision : int32 {
    kVstProcessPrecision32 = 0,
    kVstProcessPrecision64 = 1,
};

// Plug-in categories answered to effGetPlugCategory.
enum VstPlugCategory : int32 {
    kPlugCategUnknown = 0,
    kPlugCategEffect = 1,
    kPlugCategSynth = 2,
};

}  // namespace vst
