// The stereo signal sent through the hosts: different content on the two
// channels (so a swap or a mix shows), bass and treble content (so both bands
// matter), and no sample small enough for the effect's tiny-input substitute,
// whose value depends on noise states no host exposes.
#pragma once

#include <cstddef>

#include "stereo_wav.h"

namespace realhosts {

// The test signal at the given rate: `frames` frames of signal followed by
// `silentTail` zero frames (room for hosts that cut the end short).
StereoSignal makeTestSignal(int sampleRate, std::size_t frames, std::size_t silentTail);

}  // namespace realhosts
