// The tone path: a block-start design from the three parameter values and
// the sample rate, then the per-frame stereo chain, for 32-bit and 64-bit
// samples. The chain owns all audio state and knows no plug-in format.
//
// What each call computes, in this order (the numbers are the ones the
// comments in tone_chain.cpp, low_pass_design.cpp and noise.h use).
//
// Block start (startBlock):
//   B1. input gain = (2 x inputValue)^2
//   B2. treble gain = (2 x trebleValue)^2; treble corner = treble gain x
//       kCornerSpanHz + kLowestCornerHz (2000 and 200 Hz: 200 to 8200 Hz)
//   B3. design the treble low-pass for that corner at the first reading of the rate
//   B4. bass gain = (2 x bassValue)^2; bass corner = (2 x (1 - bassValue))^2 x
//       kCornerSpanHz + kLowestCornerHz
//   B5. design the bass low-pass for that corner at the second reading of the rate
//   Before B1 any filter state that is not finite or beyond 1e6 is reset to 0.
//   Squares are y * y: pow(y, 2) of some C libraries is off by one unit in the
//   last place, and compilers turn it into y * y in optimised builds only.
//
// Low-pass design (designLowPass, bilinear transform):
//   D1. f = corner / rate, capped at 0.45 (an infinite quotient from a rate of
//       0 is capped too; a NaN stays NaN)
//   D2. resonance Q = 0.57735026919, 1/sqrt(3) to eleven decimals: the Q of a
//       second-order Bessel low-pass, the gentlest slope without overshoot, so
//       the treble band (shaped minus low-pass) and the bass band cross over
//       smoothly. Used as written, not computed.
//   D3. K = tan(f x pi)
//   D4. V = K / Q (a division); K2 = K x K
//   D5. N = 1 / ((V + 1) + K2)
//   D6. a0 = K2 x N, a1 = a0 + a0, a2 = a0, b1 = ((K2 - 1) + (K2 - 1)) x N,
//       b2 = ((1 - V) + K2) x N
//   The cap at 0.45 of the rate keeps tan(f x pi) finite and the poles inside
//   the unit circle: tan grows without bound as f nears 0.5 (Nyquist).
//   Naming: here a0..a2 are the numerator (feed-forward) and b1, b2 the
//   denominator (feedback) coefficients, the reverse of the usual textbook
//   naming where b is the numerator and a the denominator.
//
// Frame chain, frame i (runFrames):
//   1. read xL and xR, widened to double; both before any output is written,
//      so outputs may be the inputs, or the inputs crossed
//   2. tiny-input guard: |x| < 1.18e-23 (about -459 dBFS, zeros included) is
//      replaced by state x 1.18e-17, between about 1.9e-13 and 5.1e-8 (at
//      most -146 dBFS), from the channel's noise state without stepping it:
//      the filters never decay into subnormal numbers, which are slow on most
//      processors, and silence stays inaudible
//   3. shaper: s = sin(fmax(fmin(x x input gain, pi/2), -pi/2))
//   4. pick state set A when stateSelect is true, set B when false
//   5. both low-passes on s in the picked set, transposed direct form II:
//      y = a0 s + z1; z1 = (a1 s - b1 y) + z2 (the old z2); z2 = a2 s - b2 y
//   6. invert stateSelect
//   7. band mix: u = b x bass gain + (s - t) x treble gain
//   8. output shaper: o = asin(fmax(fmin(u, 0.99999), -0.99999))
//   9. output step: on the 32-bit path o plus the dither, rounded to float;
//      on the 64-bit path a bare noise step per channel and o as it is
//
// The two alternating state sets: each set sees every second frame and the
// coefficients are designed for the full rate, so each low-pass acts as
// H(z^2), its design H with every delay doubled. Its response at a frequency
// F is H's at 2F: the corner sits at half the design frequency, with a mirror
// image of the low-pass above it, a null at a quarter of the sample rate
// (H's zero at Nyquist) and unity gain again at Nyquist (H's gain at DC).
// That is where the dips of the response plot come from (about -21 dB near
// 450 Hz at bass 0.8 and 44.1 kHz).
//
// Dither (step 9, 32-bit path, noise.h): o + 2^(e + 62) x ((s - 2147483647)
// x 5.5e-36), with e the exponent of o rounded to float and s the channel's
// stepped noise state. (s - 2147483647) spans about +-2^31, so the dither
// spans about +-2^93 x 5.5e-36 = +-0.91 x 2^(e - 24): just under one float
// step at o's magnitude either way, so the rounding to float is decorrelated
// from the signal without adding a step of noise.
#pragma once

#include <cstdint>

#include "filter_record.h"
#include "low_pass_design.h"

namespace tonnerell3::dsp {

// The three parameter values as the host set them, read once per call.
struct ToneSettings {
    float inputValue;
    float trebleValue;
    float bassValue;
};

// Each band's corner is the lowest corner plus its gain-shaped share of the
// span (B2, B4): 200 Hz at share 0, 2200 Hz at the default share 1.
inline constexpr double kLowestCornerHz = 200.0;
inline constexpr double kCornerSpanHz = 2000.0;

// Gains computed at the start of a call.
struct BlockGains {
    double input;
    double treble;
    double bass;
};

// How many more sine and arcsine calls keep index order
// without a look at their arguments (class_ordered_calls.h). Speed only: the
// order of the calls changes no bit.
struct CallOrderMemory {
    int uncheckedSines = 0;
    int uncheckedArcsines = 0;
};

// All audio state of one effect instance; it carries over from call to call
// and across both widths. A plain value: copying it copies the whole state.
class ToneChain {
public:
    // Both records zeroed, stateSelect false, both noise states 0 until the
    // owner seeds them.
    ToneChain() noexcept = default;

    // Seeds noiseStateL, then noiseStateR, from the C library's rand (never
    // seeded here), as a new effect instance does. Not on the audio path.
    void seedNoise() noexcept;

    // Block start, steps B1-B5: gains, then the treble and the bass design,
    // each against its own reading of the sample rate. Two readings because
    // the VST 2.4 effect asks its base for the rate once per design: a host
    // that sets the rate from another thread between the two gets the treble
    // designed for the old rate and the bass for the new one, and every build
    // must render that block alike. First resets to 0 any filter state that
    // is not finite or beyond 1e6 (no stable design gets there), so a NaN or
    // negative rate or a NaN setting does not stick once it is gone. Audio
    // thread; allocates and locks nothing.
    BlockGains startBlock(const ToneSettings& settings, double trebleSampleRate, double bassSampleRate) noexcept;
    // The same with both designs at one rate, for formats that hand the rate
    // over once (LV2, VST3, CLAP).
    BlockGains startBlock(const ToneSettings& settings, double sampleRate) noexcept {
        return startBlock(settings, sampleRate, sampleRate);
    }

    // Runs the frame chain (steps 1-9) over frames frames of two channels;
    // outputs may be the inputs, or the inputs crossed. Nothing happens for
    // frames <= 0 or null channel pointers. Audio thread; allocates and locks
    // nothing.
    void runFrames(const float* const* inputs, float* const* outputs, std::int32_t frames,
                   const BlockGains& gains) noexcept;
    void runFrames(const double* const* inputs, double* const* outputs, std::int32_t frames,
                   const BlockGains& gains) noexcept;

    FilterRecord trebleFilter{};
    FilterRecord bassFilter{};
    bool stateSelect = false;
    std::uint32_t noiseStateL = 0;
    std::uint32_t noiseStateR = 0;

private:
    // The last treble and bass designs, taken again while corner and rate
    // stay the same. Not audio state: a fresh chain computes the same bits.
    LastDesign lastTrebleDesign_{};
    LastDesign lastBassDesign_{};
    CallOrderMemory callOrderMemory_{};
};

}  // namespace tonnerell3::dsp
