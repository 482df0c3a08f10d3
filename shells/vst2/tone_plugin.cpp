/*
 * Answers a VST 2.4 host's requests by passing them to the core effect, which holds the parameter
 * values and the audio state. Both sample widths run through one template that works from a
 * snapshot of the parameters, while other threads may be storing new values. Parameter names and
 * labels come from the core's table, and settings travel as a fixed-size chunk in memory this
 * class owns.
 */
#include "tone_plugin.h"

#include <new>

#include "capabilities.h"
#include "display_text.h"
#include "identity.h"
#include "parameter_table.h"
#include "plugin_identity.h"
#include "settings_chunk.h"
#include "text.h"
#include "value_text.h"

namespace tonnerell3::vst2_shell {

Tonnerell3::Tonnerell3(vst::audioMasterCallback audioMaster) noexcept
    : AudioEffectX(audioMaster, 0, core::kNumParameters) {
    setNumInputs(2);
    setNumOutputs(2);
    setUniqueID(kUniqueId);
    canProcessReplacing(true);
    canDoubleReplacing(true);
    // Makes the host save and restore through getChunk and setChunk instead of parameter by
    // parameter.
    programsAreChunks(true);
    vst::boundedCopy(programName, "Default");
}

// If no chunk was ever requested the pointer is still null, and delete[] does nothing.
Tonnerell3::~Tonnerell3() { delete[] chunkBlock; }

template <typename Sample>
void Tonnerell3::process(Sample** inputs, Sample** outputs, int32 sampleFrames) {
    // One snapshot serves the whole block, so a parameter changed meanwhile takes effect from the
    // next block.
    const dsp::ToneSettings settings = effect.parameters().snapshot();
    // Each design reads the rate for itself.
    const double trebleRate = static_cast<double>(getSampleRate());
    const double bassRate = static_cast<double>(getSampleRate());
    effect.process(settings, trebleRate, bassRate, inputs, outputs, sampleFrames);
}

void Tonnerell3::processReplacing(float** inputs, float** outputs, int32 sampleFrames) {
    process(inputs, outputs, sampleFrames);
}

void Tonnerell3::processDoubleReplacing(double** inputs, double** outputs, int32 sampleFrames) {
    process(inputs, outputs, sampleFrames);
}

void Tonnerell3::setParameter(int32 index, float value) {
    effect.parameters().storeFromHost(index, static_cast<double>(value), core::ValueSource::kPlainValue);
}

float Tonnerell3::getParameter(int32 index) { return effect.parameters().get(index); }

// The name is only a label: setting it touches no parameter, and it is not handed to encodeChunk,
// so it is not saved with the settings.
void Tonnerell3::setProgramName(char* name) { vst::boundedCopy(programName, name); }

void Tonnerell3::getProgramName(char* name) { vst::boundedCopy(name, programName, vst::kVstMaxProgNameLen); }

void Tonnerell3::getParameterLabel(int32 index, char* label) {
    // An index outside the table leaves the host's buffer as it was; the display and name requests
    // below do the same.
    if (core::isParameterIndex(index))
        vst::boundedCopy(label, core::kParameters[static_cast<std::size_t>(index)].label, vst::kVstMaxParamStrLen);
}

// The core's display text is this format's parameter text.
static_assert(core::kDisplayLength == vst::kVstMaxParamStrLen);

void Tonnerell3::getParameterDisplay(int32 index, char* text) {
    if (core::isParameterIndex(index)) core::formatDisplay(effect.parameters().get(index), text, core::kDisplayLength);
}

void Tonnerell3::getParameterName(int32 index, char* text) {
    if (core::isParameterIndex(index))
        vst::boundedCopy(text, core::kParameters[static_cast<std::size_t>(index)].name, vst::kVstMaxParamStrLen);
}

int32 Tonnerell3::getChunk(void** data, bool /*isPreset*/) {
    if (data == nullptr) return 0;
    // The new block is allocated before the old one is freed, so when memory runs out the host
    // gets size 0 and the block it was given earlier stays valid.
    auto* block = new (std::nothrow) unsigned char[core::kChunkSize];
    if (block == nullptr) return 0;
    // The previous block was the host's until this request.
    delete[] chunkBlock;
    chunkBlock = block;
    core::encodeChunk(effect.parameters(), block);
    *data = block;
    return static_cast<int32>(core::kChunkSize);
}

int32 Tonnerell3::setChunk(void* data, int32 byteSize, bool /*isPreset*/) {
    // Must come before the cast below, which would turn -1 into the largest std::size_t.
    if (byteSize < 0) return 0;
    core::decodeChunk(static_cast<const unsigned char*>(data), static_cast<std::size_t>(byteSize), effect.parameters());
    // Both paths return 0, so the result does not tell the host whether any value changed.
    return 0;
}

bool Tonnerell3::getEffectName(char* name) {
    vst::boundedCopy(name, core::kEffectName, vst::kVstMaxEffectNameLen);
    return true;
}

bool Tonnerell3::getVendorString(char* text) {
    vst::boundedCopy(text, core::kVendor, vst::kVstMaxVendorStrLen);
    return true;
}

bool Tonnerell3::getProductString(char* text) {
    vst::boundedCopy(text, core::kProduct, vst::kVstMaxProductStrLen);
    return true;
}

int32 Tonnerell3::getVendorVersion() { return kVendorVersion; }

// In VST 2.4 a -1 is a definite no, whereas 0 would mean "don't know".
int32 Tonnerell3::canDo(const char* text) { return hasCapability(text) ? 1 : -1; }

vst::VstPlugCategory Tonnerell3::getPlugCategory() { return vst::kPlugCategEffect; }

}  // namespace tonnerell3::vst2_shell
