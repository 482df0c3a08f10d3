// The Tonnerell3 effect as a VST 2.4 plug-in: the effect's identity and the
// mapping of the interface's requests onto the format-neutral core.
#pragma once

#include "aeffect.h"
#include "audio_effect_x.h"
#include "tone_effect.h"

namespace tonnerell3::vst2_shell {

using vst::int32;

class Tonnerell3 final : public vst_base::AudioEffectX {
public:
    // Two inputs and two outputs, both widths, chunk settings; the core sets
    // the defaults, zeroes the filters and seeds the noise from rand.
    // Allocates nothing beyond the instance itself; never throws.
    explicit Tonnerell3(vst::audioMasterCallback audioMaster) noexcept;
    // Releases the last chunk block.
    ~Tonnerell3() override;

    // Audio thread, one call at a time; allocate and lock nothing.
    void processReplacing(float** inputs, float** outputs, int32 sampleFrames) override;
    void processDoubleReplacing(double** inputs, double** outputs, int32 sampleFrames) override;

    // Any thread; each value is one relaxed atomic float. A finite value is
    // stored unchanged, any other as the parameter's default.
    void setParameter(int32 index, float value) override;
    float getParameter(int32 index) override;

    // Dispatcher thread; texts go through the bounded copy.
    void setProgramName(char* name) override;
    void getProgramName(char* name) override;
    void getParameterLabel(int32 index, char* label) override;
    void getParameterDisplay(int32 index, char* text) override;
    void getParameterName(int32 index, char* text) override;

    // getChunk hands out a new 12-byte block, kept until the next getChunk or
    // the end of the instance; setChunk limits each value to [0, 1] and
    // restores a non-finite one as the default.
    int32 getChunk(void** data, bool isPreset) override;
    int32 setChunk(void* data, int32 byteSize, bool isPreset) override;

    bool getEffectName(char* name) override;
    bool getVendorString(char* text) override;
    bool getProductString(char* text) override;
    int32 getVendorVersion() override;
    // 1 for the effect's capability texts, -1 for every other; never 0.
    int32 canDo(const char* text) override;
    vst::VstPlugCategory getPlugCategory() override;

private:
    template <typename Sample>
    void process(Sample** inputs, Sample** outputs, int32 sampleFrames);

    char programName[vst::kVstMaxProgNameLen + 1];
    core::ToneEffect effect;
    unsigned char* chunkBlock = nullptr;
};

}  // namespace tonnerell3::vst2_shell
