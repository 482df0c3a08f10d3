// Audio for one processing call, decoded from a few input bytes: a base
// signal (silence, a sine, noise, a constant or raw random bits) over the
// whole block, with up to eight edge samples (NaN, infinities, subnormals,
// huge values) dropped at chosen frames.
#pragma once

#include <cstddef>
#include <vector>

#include "byte_reader.h"

namespace fuzzing {

struct StereoSignal {
    std::vector<double> left, right;
};

// frames samples per channel; doublePath picks the raw-bit width. Values on
// the 32-bit path are floats widened exactly.
StereoSignal decodeAudio(ByteReader& in, std::size_t frames, bool doublePath);

// A quiet sine with no edge samples: a signal no sane state leaves stuck at the
// output limit.
StereoSignal ordinaryAudio(std::size_t frames);

}  // namespace fuzzing
