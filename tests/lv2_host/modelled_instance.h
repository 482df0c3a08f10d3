// An LV2 instance next to the test model, both starting from the same noise
// states: rand is seeded, the model draws its states, rand is seeded again
// and the instance is created, drawing the same values.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lv2_world.h"
#include "host_value_rules.h"
#include "same_bits.h"
#include "tone_model.h"

namespace lv2host {

// Two channels of float audio.
struct Stereo {
    std::vector<float> left, right;
    explicit Stereo(std::size_t frames = 0, float fill = 0.0f) : left(frames, fill), right(frames, fill) {}
    std::size_t frames() const { return left.size(); }
};

// Every frame of actual equals expected bit for bit.
inline ::testing::AssertionResult sameAudio(const Stereo& actual, const Stereo& expected) {
    if (actual.frames() != expected.frames()) return ::testing::AssertionFailure() << "frame counts differ";
    for (std::size_t i = 0; i < actual.frames(); ++i)
        for (int c = 0; c < 2; ++c) {
            const float a = (c == 0 ? actual.left : actual.right)[i];
            const float e = (c == 0 ? expected.left : expected.right)[i];
            if (!model::sameBits(a, e))
                return ::testing::AssertionFailure()
                       << (c == 0 ? "left" : "right") << " frame " << i << " is " << a << ", expected " << e;
        }
    return ::testing::AssertionSuccess();
}

class ModelledInstance {
public:
    // The instance at rate, activated, every port connected; model and
    // instance share the noise seeds drawn after srand(seed).
    ModelledInstance(double rate, unsigned seed) : instance(seedBoth(rate, seed)) {
        settings.sampleRate = static_cast<float>(rate);
        instance.activate();
    }

    // Sets the three controls of the instance, and the model's settings to
    // what the instance takes from them (a value that is not finite as the
    // default).
    void set(float input, float treble, float bass) {
        controls[0] = input;
        controls[1] = treble;
        controls[2] = bass;
        settings.input = model::fromPlainValue(input);
        settings.treble = model::fromPlainValue(treble);
        settings.bass = model::fromPlainValue(bass);
    }

    // One run on input (in place: the output buffers hold the input); the
    // instance's output, after the check against the model.
    Stereo runAndCompare(const Stereo& input, bool inPlace, const std::string& what) {
        Stereo in = input;
        Stereo out = inPlace ? input : Stereo(input.frames(), -7.0f);
        float* inL = inPlace ? out.left.data() : in.left.data();
        float* inR = inPlace ? out.right.data() : in.right.data();
        instance.connectAll(controls, inL, inR, out.left.data(), out.right.data());
        instance.run(static_cast<std::uint32_t>(input.frames()));
        Stereo expected(input.frames());
        model::process<float>(state, settings, input.left.data(), input.right.data(), expected.left.data(),
                              expected.right.data(), static_cast<int>(input.frames()));
        EXPECT_TRUE(sameAudio(out, expected)) << what;
        return out;
    }

    model::State state;
    model::Settings settings;
    float controls[3] = {0.5f, 0.5f, 0.5f};
    Instance instance;

private:
    Instance seedBoth(double rate, unsigned seed) {
        std::srand(seed);
        model::seedFromRand(state);
        std::srand(seed);
        return Instance(rate);
    }
};

// Noise in [-amplitude, amplitude] from a fixed generator, the same on every run.
Stereo noise(std::size_t frames, float amplitude, std::uint32_t seed);

}  // namespace lv2host
