// The parameter settings and the sample rate the benchmarks run at.
#pragma once

#include <cstddef>

namespace bench {

struct EffectSettings {
    const char* name;
    float input, treble, bass;
};

// All three at 0.5: both bands at unity, both corners at 2200 Hz.
inline constexpr EffectSettings kDefaultSettings{"default", 0.5f, 0.5f, 0.5f};
// Treble lifted, bass cut a little: other gains and corners, little clipping.
inline constexpr EffectSettings kTiltedSettings{"tilted", 0.5f, 0.65f, 0.4f};
// Input driven, treble lifted hard, bass cut: about one sample in six hits
// the output clamp, and many arcsines fall near 1, their costliest range.
inline constexpr EffectSettings kDrivenSettings{"driven", 0.7f, 0.8f, 0.3f};
inline constexpr EffectSettings kAllSettings[] = {kDefaultSettings, kTiltedSettings, kDrivenSettings};

inline constexpr float kSampleRate = 48000.0f;
inline constexpr int kBlockSizes[] = {16, 64, 512, 4096};
inline constexpr int kLargestBlock = 4096;
// Every signal is this long, and the host loop plays it round, block after
// block; every block size divides it. A short stretch played over and over
// lets the branch predictor learn the data-dependent branches of the C
// library's sin and asin, which makes both the effect and the floor look
// cheaper than on audio a host plays; over 2^20 frames (22 s at 48 kHz) no
// case repeats within what the predictor keeps.
inline constexpr std::size_t kSignalFrames = std::size_t(1) << 20;

}  // namespace bench
