#include "audio_recipe.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "fuzz_values.h"

namespace fuzzing {

namespace {

std::uint64_t nextRandom(std::uint64_t& state) {
    // splitmix64: cheap, and any seed gives a full-period stream.
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double rawSample(std::uint64_t bits, bool doublePath) {
    if (doublePath) return std::bit_cast<double>(bits);
    return static_cast<double>(std::bit_cast<float>(static_cast<std::uint32_t>(bits)));
}

double toWidth(double value, bool doublePath) {
    return doublePath ? value : static_cast<double>(static_cast<float>(value));
}

}  // namespace

StereoSignal decodeAudio(ByteReader& in, std::size_t frames, bool doublePath) {
    StereoSignal signal{std::vector<double>(frames, 0.0), std::vector<double>(frames, 0.0)};
    const std::uint8_t kind = in.byte() % 5;
    const double level = pickSample(in, doublePath);
    std::uint64_t seed = in.u32();
    for (std::size_t i = 0; i < frames; ++i) {
        for (std::vector<double>* channel : {&signal.left, &signal.right}) {
            double value = 0.0;
            switch (kind) {
                case 0:
                    break;  // silence
                case 1:
                    value = level * std::sin(0.05 * static_cast<double>(i) + (channel == &signal.left ? 0.0 : 1.0));
                    break;
                case 2:
                    value = level * (static_cast<double>(nextRandom(seed) >> 11) * 0x1.0p-52 - 1.0);
                    break;
                case 3:
                    value = level;
                    break;
                default:
                    value = rawSample(nextRandom(seed), doublePath);
                    break;
            }
            (*channel)[i] = toWidth(value, doublePath);
        }
    }
    const int edgeSamples = in.byte() % 9;
    for (int k = 0; k < edgeSamples && frames > 0; ++k) {
        const std::size_t frame = in.u16() % frames;
        std::vector<double>& channel = (in.byte() & 1) != 0 ? signal.right : signal.left;
        channel[frame] = toWidth(pickSample(in, doublePath), doublePath);
    }
    return signal;
}

StereoSignal ordinaryAudio(std::size_t frames) {
    StereoSignal signal{std::vector<double>(frames), std::vector<double>(frames)};
    for (std::size_t i = 0; i < frames; ++i) {
        // Period of 100 frames, both widths exact: 0.1 sin is rounded to float.
        signal.left[i] = static_cast<double>(static_cast<float>(0.1 * std::sin(0.0628 * static_cast<double>(i))));
        signal.right[i] = static_cast<double>(static_cast<float>(0.1 * std::cos(0.0628 * static_cast<double>(i))));
    }
    return signal;
}

}  // namespace fuzzing
