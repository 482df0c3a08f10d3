// The buffers of one fuzzed process call, the same for every format that
// hands channel pointer arrays: a stereo input decoded from the fuzz input,
// laid out separate, in place, crossed or with one input for both channels,
// a third channel the effect must leave alone, guards around all of them;
// and the checks on what the call left.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio_recipe.h"
#include "byte_reader.h"
#include "fuzz_check.h"
#include "guarded_buffer.h"
#include "output_bounds.h"
#include "same_bits.h"
#include "tone_model.h"

namespace fuzzing {

template <typename Sample>
class StereoBlock {
public:
    // n frames of audio decoded from in (declaredDouble as the host claims);
    // mode 0 separate, 1 in place, 2 crossed, 3 one input for both.
    StereoBlock(ByteReader& in, std::size_t n, int mode, bool declaredDouble)
        : n_(n), mode_(mode), inL_(n), inR_(n), outL_(n, 0x5A), outR_(n, 0x5A), spare_(n, 0x5A) {
        if (n > 0) {
            const StereoSignal signal = decodeAudio(in, n, declaredDouble);
            for (std::size_t i = 0; i < n; ++i) {
                inL_[i] = static_cast<Sample>(signal.left[i]);
                inR_[i] = static_cast<Sample>(signal.right[i]);
            }
        }
        inputs[0] = inL_.data();
        inputs[1] = mode == 3 ? inL_.data() : inR_.data();
        inputs[2] = outputs[2] = spare_.data();
        outputs[0] = outL_.data();
        outputs[1] = outR_.data();
        if (mode == 1) {
            outputs[0] = inL_.data();
            outputs[1] = inR_.data();
        } else if (mode == 2) {
            outputs[0] = inR_.data();
            outputs[1] = inL_.data();
        }
        // What the model reads: each channel's input before the call.
        modelInL_.assign(inputs[0], inputs[0] + n);
        modelInR_.assign(inputs[1], inputs[1] + n);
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
        if (mode_ == 0 || mode_ == 3)
            FUZZ_CHECK(inL_.unchangedSince(beforeInL_) && inR_.unchangedSince(beforeInR_),
                       "an input that is no output changed");
    }

private:
    std::size_t n_;
    int mode_;
    GuardedBuffer<Sample> inL_, inR_, outL_, outR_, spare_;
    std::vector<Sample> modelInL_, modelInR_;
    std::vector<std::uint8_t> beforeInL_, beforeInR_, beforeOutL_, beforeOutR_, beforeSpare_;
};

}  // namespace fuzzing
