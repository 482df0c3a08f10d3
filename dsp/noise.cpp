#include "noise.h"

#include <cstdlib>

namespace tonnerell3::dsp {

namespace {

// 16386, not 16384: the loop runs at least once from the state 1 and ends at
// the first nonzero draw, stored as its 32-bit two's-complement negation.
constexpr std::uint32_t kSeedFloor = 16386;

void seedOne(std::uint32_t& state) noexcept {
    state = 1;
    while (state < kSeedFloor) {
        const int r = std::rand();
        state = static_cast<std::uint32_t>(r) * 0xFFFFFFFFu;
    }
}

}  // namespace

void seedNoise(std::uint32_t& noiseStateL, std::uint32_t& noiseStateR) noexcept {
    seedOne(noiseStateL);
    seedOne(noiseStateR);
}

}  // namespace tonnerell3::dsp
