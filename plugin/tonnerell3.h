// The Tonnerell3 effect: a stereo tone control with Input, Treble and Bass.
#pragma once

#include <atomic>
#include <cstdint>
#include <set>
#include <string>

#include "../dsp/filter_record.h"
#include "../dsp/tone_chain.h"
#include "../vst/audio_effect_x.h"
#include "parameters.h"

namespace tonnerell3 {

class Tonnerell3 final : public vst::AudioEffectX {
public:
    // Sets the defaults, zeroes the filters and seeds the noise from rand.
    // Throws std::bad_alloc when the capability set cannot be built.
    explicit Tonnerell3(vst::audioMasterCallback audioMaster);
    // Releases the capability set and the last chunk block.
    ~Tonnerell3() override;

    // Audio thread, one call at a time; allocate and lock nothing.
    void processReplacing(float** inputs, float** outputs, vst::int32 sampleFrames) override;
    void processDoubleReplacing(double** inputs, double** outputs, vst::int32 sampleFrames) override;

    // Any thread; each value is one relaxed atomic float, stored unchanged.
    void setParameter(vst::int32 index, float value) override;
    float getParameter(vst::int32 index) override;

    // Dispatcher thread; texts go through the bounded copy.
    void setProgramName(char* name) override;
    void getProgramName(char* name) override;
    void getParameterLabel(vst::int32 index, char* label) override;
    void getParameterDisplay(vst::int32 index, char* text) override;
    void getParameterName(vst::int32 index, char* text) override;

    // getChunk hands out a new 12-byte block, kept until the next getChunk or
    // the end of the instance; setChunk limits each value to [0, 1].
    vst::int32 getChunk(void** data, bool isPreset) override;
    vst::int32 setChunk(void* data, vst::int32 byteSize, bool isPreset) override;

    bool getEffectName(char* name) override;
    bool getVendorString(char* text) override;
    bool getProductString(char* text) override;
    vst::int32 getVendorVersion() override;
    // 1 for the texts in canDoSet, -1 for every other; never 0.
    vst::int32 canDo(const char* text) override;
    vst::VstPlugCategory getPlugCategory() override;

private:
    std::atomic<float>* valueOf(vst::int32 index);
    template <typename Sample>
    void process(Sample** inputs, Sample** outputs, vst::int32 sampleFrames);

    char programName[vst::kVstMaxProgNameLen + 1];
    std::set<std::string, std::less<>> canDoSet;
    std::atomic<float> inputValue;
    std::atomic<float> trebleValue;
    std::atomic<float> bassValue;
    dsp::FilterRecord trebleFilter;
    dsp::FilterRecord bassFilter;
    bool stateSelect;
    std::uint32_t noiseStateL;
    std::uint32_t noiseStateR;
    unsigned char* chunkBlock = nullptr;
};

static_assert(std::atomic<float>::is_always_lock_free, "parameter values are shared without a lock");
static_assert(sizeof(std::atomic<float>) == sizeof(float));

}  // namespace tonnerell3
