/*
 * Both process overloads run through one template, which reads the same parameter store that
 * setParameter and restoreChunk write, so a change made between two calls takes effect in the
 * second.
 */
#include "tone_plugin.h"

#include "sample_rate.h"
#include "settings_chunk.h"

namespace tonnerell3::web_shell {

namespace {

template <typename Sample>
void processBoth(core::ToneEffect& effect, double rate, const Sample* inL, const Sample* inR, Sample* outL,
                 Sample* outR, std::int32_t frames) {
    const Sample* inputs[2] = {inL, inR};
    Sample* outputs[2] = {outL, outR};
    // The snapshot is taken once per call, so a value stored while the block runs waits for the
    // next one.
    effect.process(effect.parameters().snapshot(), rate, inputs, outputs, frames);
}

}  // namespace

// In the initialiser sampleRate names the argument, not the member, which holds keptRate's result
// as a float.
TonePlugin::TonePlugin(double sampleRate) noexcept : effect(), sampleRate(core::keptRate(sampleRate)) {}

bool TonePlugin::setParameter(std::int32_t index, double value) noexcept {
    return effect.parameters().storeFromHost(index, value, core::ValueSource::kNormalizedValue);
}

float TonePlugin::parameter(std::int32_t index) const noexcept { return effect.parameters().get(index); }

void TonePlugin::saveChunk(unsigned char* out) const noexcept { core::encodeChunk(effect.parameters(), out); }

bool TonePlugin::restoreChunk(const unsigned char* bytes, std::size_t size) noexcept {
    return core::decodeChunk(bytes, size, effect.parameters());
}

void TonePlugin::process(const float* inL, const float* inR, float* outL, float* outR, std::int32_t frames) noexcept {
    processBoth(effect, static_cast<double>(sampleRate), inL, inR, outL, outR, frames);
}

void TonePlugin::process(const double* inL, const double* inR, double* outL, double* outR,
                           std::int32_t frames) noexcept {
    // Double pointers select the 64-bit instantiation; the rate is the same kept float, widened,
    // so both widths run at one rate.
    processBoth(effect, static_cast<double>(sampleRate), inL, inR, outL, outR, frames);
}

}  // namespace tonnerell3::web_shell
