// One instance of the effect in the WebAssembly module: the core's effect
// and the sample rate it was made for. The module's C interface maps onto
// the core here and nowhere else.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tone_effect.h"

namespace tonnerell3::web_shell {

class TonePlugin {
public:
    // Seeds the noise from the module's rand, as every new instance does,
    // and keeps the rate as every format does (core::keptRate), so the
    // filter designs match the VST 2.4 build's. Main thread or worklet
    // constructor; allocates nothing.
    explicit TonePlugin(double sampleRate) noexcept;

    // Stores value at index as a normalised value: limited to 0..1, a value
    // that is not finite stored as the default (AudioParams and WAM
    // parameters define 0..1 as the only range). False, nothing stored,
    // outside the table. Any thread; used from the next process call.
    bool setParameter(std::int32_t index, double value) noexcept;
    // The stored value at index; 0 outside the table. Any thread.
    float parameter(std::int32_t index) const noexcept;

    // The 12-byte settings chunk into out. Any thread.
    void saveChunk(unsigned char* out) const noexcept;
    // Restores the settings from a chunk of size bytes (each value limited
    // to 0..1, a non-finite one the default); false, nothing changed, for a
    // null or shorter block. Any thread.
    bool restoreChunk(const unsigned char* bytes, std::size_t size) noexcept;

    // One processing call over frames frames of both channels, at the
    // parameter values of this moment; outputs may be the inputs. Audio
    // thread; allocates, locks, throws and logs nothing.
    void process(const float* inL, const float* inR, float* outL, float* outR, std::int32_t frames) noexcept;
    void process(const double* inL, const double* inR, double* outL, double* outR, std::int32_t frames) noexcept;

private:
    core::ToneEffect effect;
    float sampleRate;
};

}  // namespace tonnerell3::web_shell
