// A plug-in instance of one format next to the tests' model of it, both
// starting from the same noise states and processing the same blocks, with
// every output sample checked bit for bit; on request a second build beside
// them (the VST 2.4 library), seeded alike, which the output must equal too.
//
// Format derives from ModelRig<Format, Instance, Reference>, creates
// `plugin` in its constructor (rand is seeded for it then) and supplies:
//   static float stored(float value)   what its instance keeps of a value a
//                                       host hands over (the format's rule)
//   void apply(const model::Settings&) hands the three values over as its
//                                       hosts do (for set)
//   template <typename Sample, typename... Extra>
//   bool runBlock(Sample* inL, Sample* inR, Sample* outL, Sample* outR,
//                 std::uint32_t frames, Extra...)
//                                       one block through the instance; Extra
//                                       is what a block may carry (changes,
//                                       events), true when it was processed
// Reference is driven as a VST 2.4 host drives a plug-in: setParameter,
// setSampleRate and process of two channels.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <type_traits>

#include <gtest/gtest.h>

#include "same_audio.h"
#include "stereo_buffer.h"
#include "tone_model.h"

namespace testcommon {

// The Reference of a rig that has none.
struct NoReference {};

template <typename Format, typename Instance, typename Reference = NoReference>
class ModelRig {
public:
    // The model draws the noise states a new instance draws after
    // srand(seed); rand is seeded again for the instance Format creates next.
    ModelRig(unsigned seed, float sampleRate) : seed_(seed) {
        model::seedLikeNewInstance(state, seed);
        createdState = state;
        settings.sampleRate = sampleRate;
    }

    // Hands the values to the instance and expects them from the next block.
    void set(const model::Settings& values) {
        static_cast<Format&>(*this).apply(values);
        expect(values);
    }

    // The values the next block uses, where the test hands them to the
    // instance itself (events, a state, a flush): the model keeps each by
    // the format's rule, the reference build gets them as a VST 2.4 host
    // sets them. The rate stays.
    void expect(const model::Settings& values) {
        settings.input = Format::stored(values.input);
        settings.treble = Format::stored(values.treble);
        settings.bass = Format::stored(values.bass);
        if constexpr (hasReference) {
            if (!reference) return;
            reference->setParameter(0, values.input);
            reference->setParameter(1, values.treble);
            reference->setParameter(2, values.bass);
        }
    }

    // The rate of the next blocks, for the model and the reference build (a
    // VST 2.4 host hands it over as a float).
    void expectRate(float sampleRate) {
        settings.sampleRate = sampleRate;
        if constexpr (hasReference)
            if (reference) reference->setSampleRate(sampleRate);
    }

    // The model back to the states the instance was created with, as an
    // activation that resets the instance brings it back.
    void restart() { state = createdState; }

    // Creates the reference build from the same seed, at the model's rate
    // and values. Called before the first block.
    void addReference() {
        static_assert(hasReference, "this rig has no reference build");
        std::srand(seed_);
        reference = std::make_unique<Reference>();
        reference->setSampleRate(settings.sampleRate);
        reference->setParameter(0, settings.input);
        reference->setParameter(1, settings.treble);
        reference->setParameter(2, settings.bass);
    }

    // One block through the instance (in place: the output buffers hold the
    // input) with what the block carries, the model and the reference build;
    // the instance's output, after the checks.
    template <typename Sample, typename... Extra>
    StereoBuffer<Sample> processAndCompare(const StereoBuffer<Sample>& input, const std::string& what,
                                           bool inPlace = false, Extra... extra) {
        StereoBuffer<Sample> in = input;
        StereoBuffer<Sample> out = inPlace ? input : StereoBuffer<Sample>(input.frames(), Sample(-7));
        StereoBuffer<Sample>& from = inPlace ? out : in;
        const auto frames = static_cast<std::uint32_t>(input.frames());
        EXPECT_TRUE(static_cast<Format&>(*this).runBlock(from.left.data(), from.right.data(), out.left.data(),
                                                         out.right.data(), frames, extra...))
            << what << ": the block was refused";
        StereoBuffer<Sample> expected(input.frames(), Sample(-7));
        model::process<Sample>(state, settings, input.left.data(), input.right.data(), expected.left.data(),
                               expected.right.data(), static_cast<int>(frames));
        EXPECT_TRUE(sameAudio(out, expected)) << what << " (against the model)";
        if constexpr (hasReference) {
            if (reference) {
                StereoBuffer<Sample> referenceIn = input, fromReference(input.frames(), Sample(-7));
                reference->process(referenceIn.left.data(), referenceIn.right.data(), fromReference.left.data(),
                                   fromReference.right.data(), static_cast<int>(frames));
                EXPECT_TRUE(sameAudio(out, fromReference)) << what << " (against the VST 2.4 build)";
            }
        }
        return out;
    }

    std::unique_ptr<Instance> plugin;
    std::unique_ptr<Reference> reference;
    model::State state;
    // The model's state as the instance was created.
    model::State createdState;
    model::Settings settings;

private:
    static constexpr bool hasReference = !std::is_same_v<Reference, NoReference>;
    unsigned seed_;
};

}  // namespace testcommon
