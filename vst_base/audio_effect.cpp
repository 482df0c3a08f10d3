/*
 * Connects the C record a host holds to a C++ effect object. The constructor fills the record with
 * the entry functions and stores the instance's own address in it; each entry except the empty
 * `process` one recovers the instance from there and calls the matching virtual operation, so a
 * derived class's override runs. Numbered requests go through `dispatcher`, which picks an
 * operation by opcode. Exceptions end in the entries, and the host then gets 0 or no result. Calls
 * to the host go through `callHost`, which passes the same record back.
 */
#include "audio_effect.h"

namespace vst_base {

using namespace vst;

namespace {

// Host entries of the record: find the instance through `object` and call
// its operation. No exception crosses back into the host.
AudioEffect* instanceOf(AEffect* effect) {
    // The pointer went into `object` as an `AudioEffect*`, so it must come back out as exactly
    // that type; virtual calls then reach the derived class.
    return effect != nullptr ? static_cast<AudioEffect*>(effect->object) : nullptr;
}

intptr VST_CALL dispatchEntry(AEffect* effect, int32 opcode, int32 index, intptr value, void* ptr, float opt) {
    AudioEffect* instance = instanceOf(effect);
    if (instance == nullptr) return 0;
    try {
        return instance->dispatcher(opcode, index, value, ptr, opt);
    } catch (...) {
        return 0;
    }
}

// Fills the record's `process` slot with a callable function that leaves the buffers untouched.
void VST_CALL processEntry(AEffect*, float**, float**, int32) {}

void VST_CALL processReplacingEntry(AEffect* effect, float** inputs, float** outputs, int32 frames) {
    if (AudioEffect* instance = instanceOf(effect)) {
        try {
            instance->processReplacing(inputs, outputs, frames);
        } catch (...) {
        }
    }
}

void VST_CALL processDoubleReplacingEntry(AEffect* effect, double** inputs, double** outputs, int32 frames) {
    if (AudioEffect* instance = instanceOf(effect)) {
        try {
            instance->processDoubleReplacing(inputs, outputs, frames);
        } catch (...) {
        }
    }
}

void VST_CALL setParameterEntry(AEffect* effect, int32 index, float value) {
    if (AudioEffect* instance = instanceOf(effect)) {
        try {
            instance->setParameter(index, value);
        } catch (...) {
        }
    }
}

float VST_CALL getParameterEntry(AEffect* effect, int32 index) {
    if (AudioEffect* instance = instanceOf(effect)) {
        try {
            return instance->getParameter(index);
        } catch (...) {
        }
    }
    // Reached both when there is no instance and when `getParameter` threw.
    return 0.0f;
}

}  // namespace

AudioEffect::AudioEffect(audioMasterCallback audioMaster_, int32 numPrograms, int32 numParams)
    : audioMaster(audioMaster_) {
    cEffect.magic = kEffectMagic;
    cEffect.dispatcher = dispatchEntry;
    cEffect.process = processEntry;
    cEffect.setParameter = setParameterEntry;
    cEffect.getParameter = getParameterEntry;
    cEffect.numPrograms = numPrograms;
    cEffect.numParams = numParams;
    cEffect.numInputs = 1;
    cEffect.numOutputs = 2;
    cEffect.flags = 0;
    cEffect.ioRatio = 1.0f;
    cEffect.object = this;
    cEffect.user = nullptr;
    cEffect.uniqueID = fourCharCode("NoEf");
    cEffect.version = 1;
    cEffect.processReplacing = processReplacingEntry;
    // Set whether or not the effect handles doubles; `canDoubleReplacing` only changes the flag
    // the host reads.
    cEffect.processDoubleReplacing = processDoubleReplacingEntry;
}

intptr AudioEffect::callHost(int32 opcode, int32 index, intptr value, void* ptr, float opt) {
    return audioMaster != nullptr ? audioMaster(&cEffect, opcode, index, value, ptr, opt) : 0;
}

intptr AudioEffect::dispatcher(int32 opcode, int32 index, intptr value, void* ptr, float opt) {
    // Requests that hand over a text or an address do nothing without one.
    char* text = static_cast<char*>(ptr);
    switch (opcode) {
        case effClose:
            // The virtual destructor lets this destroy the whole derived object. No member may be
            // used afterwards, so the answer is a constant and `dispatchEntry` passes it on
            // without touching the instance.
            delete this;
            return 1;
        case effSetProgramName:
            if (text != nullptr) setProgramName(text);
            return 0;
        case effGetProgramName:
            if (text != nullptr) getProgramName(text);
            return 0;
        case effGetParamLabel:
            if (text != nullptr) getParameterLabel(index, text);
            return 0;
        case effGetParamDisplay:
            if (text != nullptr) getParameterDisplay(index, text);
            return 0;
        case effGetParamName:
            if (text != nullptr) getParameterName(index, text);
            return 0;
        case effSetSampleRate:
            // Relaxed order is enough because the rate is a single value and no other data is
            // published with it.
            sampleRate.store(opt, std::memory_order_relaxed);
            return 0;
        case effMainsChanged:
            // A value of 0 calls nothing, so an effect is not told here that it is switched off.
            if (value != 0) resume();
            return 0;
        case effIdentify:
            return fourCharCode("NvEf");
        case effGetChunk:
            return ptr != nullptr ? getChunk(static_cast<void**>(ptr), index != 0) : 0;
        case effSetChunk:
            // The byte size arrives in `value` and is narrowed to 32 bits; a nonzero `index` means
            // a preset.
            return ptr != nullptr ? setChunk(ptr, static_cast<int32>(value), index != 0) : 0;
        default:
            // effOpen, effSetProgram, effGetProgram, effSetBlockSize and every
            // request the base does not know.
            return 0;
    }
}

}  // namespace vst_base
