// One VST 2.4 effect instance, reached only through its AEffect record: the
// dispatcher, parameters, text and chunk requests, and the replacing
// processing entries. Owns the instance: effClose goes when it does.
// Sends nothing on its own but that effClose; the caller chooses the
// start-up requests. Knows no effect.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "aeffect.h"

namespace hostkit {

class Vst2Instance {
public:
    // Takes over effect as the entry returned it (null: an empty instance).
    explicit Vst2Instance(vst::AEffect* effect = nullptr) : effect_(effect) {}
    // Sends effClose unless close() did.
    ~Vst2Instance();
    Vst2Instance(Vst2Instance&& other) noexcept : effect_(other.effect_) { other.effect_ = nullptr; }
    // Closes the instance held, then takes over other's.
    Vst2Instance& operator=(Vst2Instance&& other) noexcept;
    Vst2Instance(const Vst2Instance&) = delete;
    Vst2Instance& operator=(const Vst2Instance&) = delete;

    vst::AEffect* aeffect() const { return effect_; }
    explicit operator bool() const { return effect_ != nullptr; }
    bool hasFlag(vst::int32 flag) const { return (effect_->flags & flag) != 0; }

    // One dispatcher request; on the audio path only for requests the
    // format allows there.
    vst::intptr dispatch(vst::int32 opcode, vst::int32 index = 0, vst::intptr value = 0, void* ptr = nullptr,
                         float opt = 0.0f) const {
        return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
    }
    void setParameter(vst::int32 index, float value) const { effect_->setParameter(effect_, index, value); }
    float getParameter(vst::int32 index) const { return effect_->getParameter(effect_, index); }
    void setSampleRate(float rate) const { dispatch(vst::effSetSampleRate, 0, 0, nullptr, rate); }

    // One block through processReplacing or processDoubleReplacing, the
    // arrays handed on as they are (outputs may alias inputs). Audio thread;
    // allocates nothing.
    void process(float* const* inputs, float* const* outputs, vst::int32 frames) const {
        effect_->processReplacing(effect_, const_cast<float**>(inputs), const_cast<float**>(outputs), frames);
    }
    void process(double* const* inputs, double* const* outputs, vst::int32 frames) const {
        effect_->processDoubleReplacing(effect_, const_cast<double**>(inputs), const_cast<double**>(outputs),
                                        frames);
    }

    // A text request into a buffer of size bytes pre-filled with fill;
    // returns the whole buffer.
    std::vector<unsigned char> textRequest(vst::int32 opcode, vst::int32 index, std::size_t size = 128,
                                           unsigned char fill = 0xAA) const;
    // A text request into a zeroed buffer far larger than any interface
    // limit; the text up to its first zero.
    std::string text(vst::int32 opcode, vst::int32 index = 0) const;

    // The effect's chunk block as effGetChunk hands it over (still the
    // effect's), empty when it gives none.
    std::span<const unsigned char> chunkBlock(bool isPreset = false) const;
    // A copy of that block.
    std::vector<unsigned char> chunk(bool isPreset = false) const;
    // effSetChunk with the host's bytes, claiming byteCount of them.
    vst::intptr setChunk(std::span<const unsigned char> bytes, vst::intptr byteCount, bool isPreset = false) const;

    // Sends effClose now (the destructor then does nothing); returns its answer.
    vst::intptr close();

private:
    vst::AEffect* effect_;
};

}  // namespace hostkit
