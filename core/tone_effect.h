// The format-neutral effect: parameter values and the tone chain. Every
// plug-in shell owns one and maps its format's requests onto it.
#pragma once

#include <cstdint>

#include "parameter_values.h"
#include "tone_chain.h"

namespace tonnerell3::core {

class ToneEffect {
public:
    // Parameter defaults, a zeroed chain, and the noise seeded from the C
    // library's rand (left, then right). Allocates nothing.
    ToneEffect() noexcept;

    // The values hosts set and read. Any thread.
    ParameterValues& parameters() noexcept { return values; }
    const ParameterValues& parameters() const noexcept { return values; }

    // Back to the audio state of a new instance: filter states, the state
    // alternation and both noise states as they were after construction
    // (the seeds are not drawn again, so every reset renders alike and
    // never calls rand). Parameter values are kept. Only while no audio
    // runs; allocates nothing.
    void reset() noexcept { toneChain = seededChain; }

    // The audio state. Audio thread only, or while no audio runs.
    dsp::ToneChain& chain() noexcept { return toneChain; }
    const dsp::ToneChain& chain() const noexcept { return toneChain; }

    // One processing call: the design from settings and two readings of the
    // sample rate (one per filter, as the VST 2.4 effect reads it from its
    // base, so a rate set between the two readings designs the filters
    // apart: see ToneChain::startBlock), then frames frames of two channels.
    // Audio thread, one call at a time; allocates, locks and throws nothing.
    void process(const dsp::ToneSettings& settings, double trebleSampleRate, double bassSampleRate,
                 const float* const* inputs, float* const* outputs, std::int32_t frames) noexcept;
    void process(const dsp::ToneSettings& settings, double trebleSampleRate, double bassSampleRate,
                 const double* const* inputs, double* const* outputs, std::int32_t frames) noexcept;
    // The same with both filters designed at one rate, for formats that hand
    // the rate over once. The same contract.
    void process(const dsp::ToneSettings& settings, double sampleRate, const float* const* inputs,
                 float* const* outputs, std::int32_t frames) noexcept {
        process(settings, sampleRate, sampleRate, inputs, outputs, frames);
    }
    void process(const dsp::ToneSettings& settings, double sampleRate, const double* const* inputs,
                 double* const* outputs, std::int32_t frames) noexcept {
        process(settings, sampleRate, sampleRate, inputs, outputs, frames);
    }

private:
    ParameterValues values;
    dsp::ToneChain toneChain;
    // The chain as seeded at construction, for reset.
    dsp::ToneChain seededChain;
};

}  // namespace tonnerell3::core
