// The buffers of one fuzzed processing call, the same for every format: a
// stereo input laid out separate, in place, crossed, with one input for both
// channels or half in place, a third channel the effect must leave alone,
// guards around all of them; and the checks on what the call left.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio_recipe.h"
#include "fuzz_check.h"
#include "guarded_buffer.h"
#include "output_bounds.h"
#include "same_bits.h"
#include "tone_model.h"

namespace fuzzing {

// Longest buffers a host hands over, in frames.
inline constexpr std::uint32_t kLongestBlock = 4096;

// Where the outputs are: their own buffers, the inputs' (in place), the
// other channel's input (crossed), their own with one input handed for both
// channels (shared input), or the right output in the right input's buffer
// (half in place).
enum class BufferLayout { kSeparate, kInPlace, kCrossed, kSharedInput, kHalfInPlace };

// A bus of two channels at channels, as a host of buses hands them (VST3's
// AudioBusBuffers, CLAP's clap_audio_buffer_t): count names the bus's
// channel count, narrow and wide its 32- and 64-bit channel arrays.
template <typename Bus, typename Count, typename Sample>
Bus stereoBus(Sample** channels, Count Bus::*count, float** Bus::*narrow, double** Bus::*wide) {
    Bus bus{};
    bus.*count = 2;
    if constexpr (sizeof(Sample) == sizeof(float)) bus.*narrow = channels;
    else bus.*wide = channels;
    return bus;
}

template <typename Sample>
class StereoBlock {
public:
    // The signal's frames in the inputs, the outputs laid out as layout says.
    StereoBlock(const StereoSignal& signal, BufferLayout layout)
        : n_(signal.left.size()),
          layout_(layout),
          inL_(n_),
          inR_(n_),
          outL_(n_, 0x5A),
          outR_(n_, 0x5A),
          spare_(n_, 0x5A) {
        for (std::size_t i = 0; i < n_; ++i) {
            inL_[i] = static_cast<Sample>(signal.left[i]);
            inR_[i] = static_cast<Sample>(signal.right[i]);
        }
        inputs[0] = inL_.data();
        inputs[1] = layout == BufferLayout::kSharedInput ? inL_.data() : inR_.data();
        inputs[2] = outputs[2] = spare_.data();
        outputs[0] = outL_.data();
        outputs[1] = outR_.data();
        if (layout == BufferLayout::kInPlace) {
            outputs[0] = inL_.data();
            outputs[1] = inR_.data();
        } else if (layout == BufferLayout::kCrossed) {
            outputs[0] = inR_.data();
            outputs[1] = inL_.data();
        } else if (layout == BufferLayout::kHalfInPlace) {
            outputs[1] = inR_.data();
        }
        // What the model reads: each channel's input before the call.
        modelInL_.assign(inputs[0], inputs[0] + n_);
        modelInR_.assign(inputs[1], inputs[1] + n_);
        beforeInL_ = inL_.snapshot();
        beforeInR_ = inR_.snapshot();
        beforeOutL_ = outL_.snapshot();
        beforeOutR_ = outR_.snapshot();
        beforeSpare_ = spare_.snapshot();
    }

    // The channel pointers handed over: left, right and the third channel
    // (a fault may null one before the call).
    Sample* inputs[3];
    Sample* outputs[3];

    // After the call: every guard intact and the third channel unwritten.
    void checkGuards() {
        inL_.checkGuards("input left");
        inR_.checkGuards("input right");
        outL_.checkGuards("output left");
        outR_.checkGuards("output right");
        spare_.checkGuards("third channel");
        FUZZ_CHECK(spare_.unchangedSince(beforeSpare_), "the third channel was written");
    }

    // Every buffer as before the call.
    bool untouched() {
        return inL_.unchangedSince(beforeInL_) && inR_.unchangedSince(beforeInR_) &&
               outL_.unchangedSince(beforeOutL_) && outR_.unchangedSince(beforeOutR_);
    }

    // A taken block of frames: the outputs the model's to the bit and within
    // the output limit, and an input that is no output unchanged.
    void checkAgainstModel(model::State& state, const model::Settings& settings, std::int64_t frames) {
        std::vector<Sample> expectedL(n_), expectedR(n_);
        model::process<Sample>(state, settings, modelInL_.data(), modelInR_.data(), expectedL.data(), expectedR.data(),
                               int(frames));
        const double limit = sizeof(Sample) == sizeof(float) ? double(kOutputLimit32) : kOutputLimit;
        for (std::size_t i = 0; i < n_; ++i) {
            FUZZ_CHECK(model::sameBits(outputs[0][i], expectedL[i]), "left frame %zu of %lld: %.17g, model %.17g", i,
                       static_cast<long long>(frames), double(outputs[0][i]), double(expectedL[i]));
            FUZZ_CHECK(model::sameBits(outputs[1][i], expectedR[i]), "right frame %zu of %lld: %.17g, model %.17g", i,
                       static_cast<long long>(frames), double(outputs[1][i]), double(expectedR[i]));
            FUZZ_CHECK(std::fabs(double(outputs[0][i])) <= limit && std::fabs(double(outputs[1][i])) <= limit,
                       "frame %zu beyond the output limit", i);
        }
        if (layout_ == BufferLayout::kSeparate || layout_ == BufferLayout::kSharedInput)
            FUZZ_CHECK(inL_.unchangedSince(beforeInL_) && inR_.unchangedSince(beforeInR_),
                       "an input that is no output changed");
        if (layout_ == BufferLayout::kHalfInPlace)
            FUZZ_CHECK(inL_.unchangedSince(beforeInL_), "the left input, no output, changed");
    }

    // Whether each output channel holds a sample below 1.5 in magnitude: not
    // stuck at the output limit, asin(0.99999).
    bool clearOfTheLimit() const {
        bool clear[2] = {false, false};
        for (int channel = 0; channel < 2; ++channel)
            for (std::size_t i = 0; i < n_; ++i)
                if (std::fabs(double(outputs[channel][i])) < 1.5) clear[channel] = true;
        return clear[0] && clear[1];
    }

private:
    std::size_t n_;
    BufferLayout layout_;
    GuardedBuffer<Sample> inL_, inR_, outL_, outR_, spare_;
    std::vector<Sample> modelInL_, modelInR_;
    std::vector<std::uint8_t> beforeInL_, beforeInR_, beforeOutL_, beforeOutR_, beforeSpare_;
};

}  // namespace fuzzing
