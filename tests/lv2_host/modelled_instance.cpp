/*
 * Draws left then right for each frame from one generator, so equal arguments repeat the signal
 * and the two channels differ.
 */
#include "modelled_instance.h"

#include <random>

namespace lv2host {

Stereo noise(std::size_t frames, float amplitude, std::uint32_t seed) {
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> sample(-amplitude, amplitude);
    Stereo signal(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        signal.left[i] = sample(generator);
        signal.right[i] = sample(generator);
    }
    return signal;
}

}  // namespace lv2host
