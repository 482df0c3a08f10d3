// A few seconds of music-like test material made in code: two sustained
// chords, a kick and snare with a hi-hat, and a little background noise.
#pragma once

#include <vector>

namespace render {

struct StereoSignal {
    int sampleRate = 0;
    std::vector<float> interleaved;  // left, right, left, right, ...
    long frames() const { return static_cast<long>(interleaved.size() / 2); }
};

// The demo signal at sampleRate: 4 seconds, peaking at -12 dBFS so that
// boosted settings still stay clear of the effect's output limit. The same
// samples on every run and machine.
StereoSignal makeDemoSignal(int sampleRate);

}  // namespace render
