// The tone path of one processing call: block-start design from the three
// parameter values and the sample rate, then the per-frame stereo chain.
#pragma once

#include <cstdint>

#include "filter_record.h"

namespace tonnerell3::dsp {

// The three parameter values as the host set them, read once per call.
struct ToneSettings {
    float inputValue;
    float trebleValue;
    float bassValue;
};

// The state a processing call reads and changes; it lives in the effect
// instance and carries over from call to call and across both widths.
struct ToneState {
    FilterRecord& trebleFilter;
    FilterRecord& bassFilter;
    bool& stateSelect;
    std::uint32_t& noiseStateL;
    std::uint32_t& noiseStateR;
};

// Gains computed at the start of a call.
struct BlockGains {
    double input;
    double treble;
    double bass;
};

// Block start: gains, then the treble and the bass design, each against its
// own reading of the sample rate. First resets to 0 any filter state that is
// not finite or beyond 1e6 (no stable design gets there), so a NaN or
// negative rate or a NaN setting does not stick once it is gone.
BlockGains startBlock(const ToneSettings& settings, double trebleSampleRate, double bassSampleRate,
                      const ToneState& state) noexcept;

// Runs the frame chain over frames frames of two channels; outputs may be
// the inputs, or the inputs crossed. Nothing happens for frames <= 0 or null
// channel pointers. Audio thread; allocates and locks nothing.
void runFrames(const float* const* inputs, float* const* outputs, std::int32_t frames, const BlockGains& gains,
               const ToneState& state) noexcept;
void runFrames(const double* const* inputs, double* const* outputs, std::int32_t frames, const BlockGains& gains,
               const ToneState& state) noexcept;

}  // namespace tonnerell3::dsp
