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
// The host loop plays this many frames round, block after block; every
// block size divides it. Input and call arguments stay in the L2 cache.
inline constexpr std::size_t kRingFrames = kLargestBlock;

}  // namespace bench
