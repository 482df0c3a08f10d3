// The test signal of the audio tests: uniform noise from a fixed generator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>

#include "stereo_buffer.h"

namespace testcommon {

// Uniform noise in [-amplitude, amplitude], the same on every platform.
template <typename Sample>
StereoBuffer<Sample> noiseSignal(std::size_t frames, double amplitude, std::uint32_t seed) {
    std::mt19937 generator(seed);
    StereoBuffer<Sample> buffer(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        buffer.left[i] = static_cast<Sample>(amplitude * (double(generator()) / 2147483648.0 - 1.0));
        buffer.right[i] = static_cast<Sample>(amplitude * (double(generator()) / 2147483648.0 - 1.0));
    }
    return buffer;
}

}  // namespace testcommon
