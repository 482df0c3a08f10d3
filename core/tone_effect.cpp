/*
 * Renders one audio call for float or double samples: both process overloads hand over to one
 * template, which takes the block's gains from the chain and then runs the frames with them.
 */
#include "tone_effect.h"

namespace tonnerell3::core {

namespace {

template <typename Sample>
void processBlock(dsp::ToneChain& chain, const dsp::ToneSettings& settings, double trebleSampleRate,
                  double bassSampleRate, const Sample* const* inputs, Sample* const* outputs, std::int32_t frames) {
    // Comes before runFrames, which needs the gains returned here.
    const dsp::BlockGains gains = chain.startBlock(settings, trebleSampleRate, bassSampleRate);
    chain.runFrames(inputs, outputs, frames, gains);
}

}  // namespace

ToneEffect::ToneEffect() noexcept {
    toneChain.seedNoise();
    // Copied only after seeding: reset() assigns this copy back to toneChain, so an earlier copy
    // would bring back the noise states from before the seeding.
    seededChain = toneChain;
}

void ToneEffect::process(const dsp::ToneSettings& settings, double trebleSampleRate, double bassSampleRate,
                         const float* const* inputs, float* const* outputs, std::int32_t frames) noexcept {
    processBlock(toneChain, settings, trebleSampleRate, bassSampleRate, inputs, outputs, frames);
}

void ToneEffect::process(const dsp::ToneSettings& settings, double trebleSampleRate, double bassSampleRate,
                         const double* const* inputs, double* const* outputs, std::int32_t frames) noexcept {
    processBlock(toneChain, settings, trebleSampleRate, bassSampleRate, inputs, outputs, frames);
}

}  // namespace tonnerell3::core
