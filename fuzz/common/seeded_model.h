// The test model as an instance created next starts: seedLikeNewInstance
// draws the noise states the instance will draw from rand after
// srand(seed), and seeds rand again for the instance.
#pragma once

#include <cstdint>

#include "tone_model.h"

namespace fuzzing {

// Called right before the instance is created, with nothing drawing from
// rand in between.
inline model::State seededModel(std::uint32_t seed) {
    model::State state;
    model::seedLikeNewInstance(state, seed);
    return state;
}

}  // namespace fuzzing
