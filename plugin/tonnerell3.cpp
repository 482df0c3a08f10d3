/*
 * Connects the host's calls to the tone code in dsp. Parameter calls and chunks store three atomic
 * floats; each audio block loads them once and passes them on with the filter and noise state.
 * Relaxed order suffices because no value guards other data, but a block may see one new setting
 * beside two old ones. The filter and noise state has no lock, so audio calls on one instance must
 * not overlap.
 */
#include "tonnerell3.h"

#include <new>
#include <string_view>

#include "../dsp/noise.h"
#include "../vst/text.h"
#include "settings_chunk.h"

namespace tonnerell3 {

namespace {
constexpr auto kRelaxed = std::memory_order_relaxed;
constexpr const char* kEffectName = "Tonnerell3";
constexpr const char* kVendor = "mossglider";
constexpr const char* kProduct = "mossglider Tonnerell3";
constexpr vst::int32 kVendorVersion = 1000;

// A chunk value is limited to [0, 1]; a NaN stays as it is.
float limitToUnit(float value) {
    // Both comparisons are false for a NaN, so it reaches the last return. A negative zero is not
    // below zero and keeps its sign.
    if (value < 0.0f) return 0.0f;
    if (value > 1.0f) return 1.0f;
    return value;
}
}  // namespace

Tonnerell3::Tonnerell3(vst::audioMasterCallback audioMaster)
    : AudioEffectX(audioMaster, 0, kNumParameters),
      canDoSet(),
      inputValue(kParameters[kInput].defaultValue),
      trebleValue(kParameters[kTreble].defaultValue),
      bassValue(kParameters[kBass].defaultValue),
      trebleFilter{},
      bassFilter{},
      stateSelect(false) {
    dsp::seedNoise(noiseStateL, noiseStateR);
    canDoSet.insert("plugAsChannelInsert");
    canDoSet.insert("plugAsSend");
    canDoSet.insert("x2in2out");
    setNumInputs(2);
    setNumOutputs(2);
    // Hosts recognise the effect in saved sessions by this id, so a change would orphan them.
    setUniqueID(vst::fourCharCode("tnlc"));
    canProcessReplacing(true);
    canDoubleReplacing(true);
    // Asks hosts to save the settings through getChunk and setChunk rather than value by value.
    programsAreChunks(true);
    vst::boundedCopy(programName, "Default", vst::kVstMaxProgNameLen);
}

// chunkBlock is null until the first getChunk, and delete[] on null does nothing.
Tonnerell3::~Tonnerell3() { delete[] chunkBlock; }

template <typename Sample>
void Tonnerell3::process(Sample** inputs, Sample** outputs, vst::int32 sampleFrames) {
    const dsp::ToneState state{trebleFilter, bassFilter, stateSelect, noiseStateL, noiseStateR};
    // Loaded once per block, so a change made during a block is heard from the next one on.
    const dsp::ToneSettings settings{inputValue.load(kRelaxed), trebleValue.load(kRelaxed), bassValue.load(kRelaxed)};
    // Each design reads the rate for itself.
    const double trebleRate = static_cast<double>(getSampleRate());
    const double bassRate = static_cast<double>(getSampleRate());
    const dsp::BlockGains gains = dsp::startBlock(settings, trebleRate, bassRate, state);
    dsp::runFrames(inputs, outputs, sampleFrames, gains, state);
}

void Tonnerell3::processReplacing(float** inputs, float** outputs, vst::int32 sampleFrames) {
    process(inputs, outputs, sampleFrames);
}

void Tonnerell3::processDoubleReplacing(double** inputs, double** outputs, vst::int32 sampleFrames) {
    process(inputs, outputs, sampleFrames);
}

// The one check of a parameter index: null for all but 0, 1 and 2. The text getters read
// kParameters[index] only after it, since the table has just three rows.
std::atomic<float>* Tonnerell3::valueOf(vst::int32 index) {
    switch (index) {
        case kInput:
            return &inputValue;
        case kTreble:
            return &trebleValue;
        case kBass:
            return &bassValue;
        default:
            return nullptr;
    }
}

void Tonnerell3::setParameter(vst::int32 index, float value) {
    if (std::atomic<float>* slot = valueOf(index)) slot->store(value, kRelaxed);
}

float Tonnerell3::getParameter(vst::int32 index) {
    const std::atomic<float>* slot = valueOf(index);
    return slot != nullptr ? slot->load(kRelaxed) : 0.0f;
}

// The name lives in this instance only; getChunk does not save it.
void Tonnerell3::setProgramName(char* name) { vst::boundedCopy(programName, name, vst::kVstMaxProgNameLen); }

void Tonnerell3::getProgramName(char* name) { vst::boundedCopy(name, programName, vst::kVstMaxProgNameLen); }

// For an unknown index the three text getters return without writing, so the host's buffer keeps
// what it held.
void Tonnerell3::getParameterLabel(vst::int32 index, char* label) {
    if (valueOf(index) != nullptr) vst::boundedCopy(label, kParameters[index].label, vst::kVstMaxParamStrLen);
}

void Tonnerell3::getParameterDisplay(vst::int32 index, char* text) {
    if (const std::atomic<float>* slot = valueOf(index))
        float2string(slot->load(kRelaxed), text, vst::kVstMaxParamStrLen);
}

void Tonnerell3::getParameterName(vst::int32 index, char* text) {
    if (valueOf(index) != nullptr) vst::boundedCopy(text, kParameters[index].name, vst::kVstMaxParamStrLen);
}

vst::int32 Tonnerell3::getChunk(void** data, bool /*isPreset*/) {
    if (data == nullptr) return 0;
    // Allocated before the old block is freed: when memory runs out the host's last block stays
    // valid and the answer is 0 bytes.
    auto* block = new (std::nothrow) unsigned char[kChunkSize];
    if (block == nullptr) return 0;
    // The previous block was the host's until this request.
    delete[] chunkBlock;
    chunkBlock = block;
    // The offsets are the saved layout and must match setChunk. An Input of 0.5 is stored as the
    // bytes 00 00 00 3F.
    writeFloatLE(block + 0, inputValue.load(kRelaxed));
    writeFloatLE(block + 4, trebleValue.load(kRelaxed));
    writeFloatLE(block + 8, bassValue.load(kRelaxed));
    *data = block;
    return kChunkSize;
}

vst::int32 Tonnerell3::setChunk(void* data, vst::int32 byteSize, bool /*isPreset*/) {
    // A truncated preset is not read past its end.
    if (data == nullptr || byteSize < kChunkSize) return 0;
    // A longer chunk is accepted and only its first 12 bytes count. The bytes are read one at a
    // time, so data needs no alignment.
    const auto* bytes = static_cast<const unsigned char*>(data);
    inputValue.store(limitToUnit(readFloatLE(bytes + 0)), kRelaxed);
    trebleValue.store(limitToUnit(readFloatLE(bytes + 4)), kRelaxed);
    bassValue.store(limitToUnit(readFloatLE(bytes + 8)), kRelaxed);
    return 0;
}

bool Tonnerell3::getEffectName(char* name) {
    vst::boundedCopy(name, kEffectName, vst::kVstMaxEffectNameLen);
    return true;
}

bool Tonnerell3::getVendorString(char* text) {
    vst::boundedCopy(text, kVendor, vst::kVstMaxVendorStrLen);
    return true;
}

bool Tonnerell3::getProductString(char* text) {
    vst::boundedCopy(text, kProduct, vst::kVstMaxProductStrLen);
    return true;
}

vst::int32 Tonnerell3::getVendorVersion() { return kVendorVersion; }

// The text must be a terminated string, and case matters: "plugAsSend" answers 1, "PlugAsSend"
// answers -1.
vst::int32 Tonnerell3::canDo(const char* text) {
    // Exact bytes, no allocation: the set compares with string_view directly.
    return canDoSet.find(std::string_view(text)) != canDoSet.end() ? 1 : -1;
}

vst::VstPlugCategory Tonnerell3::getPlugCategory() { return vst::kPlugCategEffect; }

}  // namespace tonnerell3
