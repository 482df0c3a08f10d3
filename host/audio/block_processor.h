// Feeds interleaved mono or stereo audio through an effect's replacing
// process entry, one block at a time, and hands back interleaved stereo.
#pragma once

#include <type_traits>
#include <vector>

#include "plugins/effect.h"

namespace render {

template <typename Sample>
class BlockProcessor {
    static_assert(std::is_same_v<Sample, float> || std::is_same_v<Sample, double>);

public:
    // Buffers for blocks of up to maxFrames frames and for every channel the
    // effect declares (at least two each way). The caller has checked that
    // the effect has the process entry of this sample width.
    BlockProcessor(Effect& effect, int maxFrames);

    // Processes frames (at most maxFrames) of interleaved input with 1 or 2
    // channels, mono going to both effect inputs, into interleaved stereo
    // output. Extra effect inputs get silence; outputs past the second are
    // dropped, and a one-output effect's output goes to both sides.
    // Allocates nothing.
    void process(const Sample* input, int inputChannels, Sample* stereoOutput, int frames);

private:
    Effect& effect_;
    int maxFrames_;
    std::vector<std::vector<Sample>> inputs_;
    std::vector<std::vector<Sample>> outputs_;
    std::vector<Sample*> inputPointers_;
    std::vector<Sample*> outputPointers_;
};

extern template class BlockProcessor<float>;
extern template class BlockProcessor<double>;

}  // namespace render
