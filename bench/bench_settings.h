// The parameter settings and the sample rate the benchmarks run at.
#pragma once

namespace bench {

struct EffectSettings {
    const char* name;
    float input, treble, bass;
};

// All three at 0.5: both bands at unity, both corners at 2200 Hz.
inline constexpr EffectSettings kDefaultSettings{"default", 0.5f, 0.5f, 0.5f};
// Input driven, treble lifted, bass cut: different gains and corners.
inline constexpr EffectSettings kTiltedSettings{"tilted", 0.7f, 0.8f, 0.3f};

inline constexpr float kSampleRate = 48000.0f;
inline constexpr int kBlockSizes[] = {16, 64, 512, 4096};
inline constexpr int kLargestBlock = 4096;

}  // namespace bench
