// An effect instance next to the test's own model of it, both starting from
// the same noise states: the test seeds the C library's generator, lets the
// model draw its states, then seeds it again before the effect is created.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "same_bits.h"
#include "test_host.h"
#include "tone_model.h"

namespace testhost {

template <typename Sample>
struct StereoBuffer {
    std::vector<Sample> left, right;
    explicit StereoBuffer(std::size_t frames = 0, Sample fill = Sample(0)) : left(frames, fill), right(frames, fill) {}
    std::size_t frames() const { return left.size(); }
};

// Uniform noise in [-amplitude, amplitude], the same on every platform.
template <typename Sample>
StereoBuffer<Sample> noiseSignal(std::size_t frames, double amplitude, std::uint32_t seed) {
    std::mt19937 generator(seed);
    StereoBuffer<Sample> buffer(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        buffer.left[i] = static_cast<Sample>(amplitude * (double(generator()) / 2147483648.0 - 1.0));
        buffer.right[i] = static_cast<Sample>(amplitude * (double(generator()) / 2147483648.0 - 1.0));
    }
    return buffer;
}

using model::sameBits;

class SeededEffect {
public:
    explicit SeededEffect(unsigned seed = 1) {
        model::seedLikeNewInstance(state, seed);
        effect = std::make_unique<Effect>();
    }

    // Applies settings to both the effect and the model.
    void set(const model::Settings& s) {
        settings = s;
        effect->setParameter(0, s.input);
        effect->setParameter(1, s.treble);
        effect->setParameter(2, s.bass);
        effect->setSampleRate(s.sampleRate);
    }

    // Runs one block through the effect (separate output buffers) and the
    // model; returns the effect's output after checking it bit for bit.
    template <typename Sample>
    StereoBuffer<Sample> processAndCompare(const StereoBuffer<Sample>& input, const std::string& what) {
        StereoBuffer<Sample> in = input;
        const auto frames = static_cast<vst::int32>(in.frames());
        StereoBuffer<Sample> out(in.frames(), Sample(-7)), expected(in.frames(), Sample(-7));
        effect->process(in.left.data(), in.right.data(), out.left.data(), out.right.data(), frames);
        model::process<Sample>(state, settings, input.left.data(), input.right.data(), expected.left.data(),
                               expected.right.data(), frames);
        expectSame(out, expected, what);
        return out;
    }

    template <typename Sample>
    static void expectSame(const StereoBuffer<Sample>& actual, const StereoBuffer<Sample>& expected,
                           const std::string& what) {
        ASSERT_EQ(actual.frames(), expected.frames()) << what;
        for (std::size_t i = 0; i < actual.frames(); ++i) {
            ASSERT_TRUE(sameBits(actual.left[i], expected.left[i]))
                << what << ": left frame " << i << " is " << actual.left[i] << ", expected " << expected.left[i];
            ASSERT_TRUE(sameBits(actual.right[i], expected.right[i]))
                << what << ": right frame " << i << " is " << actual.right[i] << ", expected " << expected.right[i];
        }
    }

    std::unique_ptr<Effect> effect;
    model::State state;
    model::Settings settings;
};

}  // namespace testhost
