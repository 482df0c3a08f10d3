/*
 * Splits each interleaved block into the first two planar input buffers, runs the effect over
 * pointer arrays that the constructor set up, and interleaves the result.
 */
#include "audio/block_processor.h"

#include <algorithm>

namespace render {

template <typename Sample>
BlockProcessor<Sample>::BlockProcessor(Effect& effect, int maxFrames)
    : effect_(effect),
      maxFrames_(maxFrames),
      inputs_(static_cast<std::size_t>(std::max(effect.numInputs(), 2)), std::vector<Sample>(maxFrames)),
      outputs_(static_cast<std::size_t>(std::max(effect.numOutputs(), 2)), std::vector<Sample>(maxFrames)) {
    // Taken once: no buffer is resized afterwards, so these pointers stay valid for every process
    // call.
    for (auto& channel : inputs_) inputPointers_.push_back(channel.data());
    for (auto& channel : outputs_) outputPointers_.push_back(channel.data());
}

template <typename Sample>
void BlockProcessor<Sample>::process(const Sample* input, int inputChannels, Sample* stereoOutput, int frames) {
    // The excess is dropped, not carried over: 600 frames with a maximum of 512 leave the last 88
    // of stereoOutput unwritten.
    frames = std::min(frames, maxFrames_);
    Sample* left = inputs_[0].data();
    Sample* right = inputs_[1].data();
    for (int i = 0; i < frames; ++i) {
        left[i] = input[i * inputChannels];
        right[i] = input[i * inputChannels + (inputChannels > 1 ? 1 : 0)];
    }
    effect_.process(inputPointers_.data(), outputPointers_.data(), frames);
    const Sample* outLeft = outputs_[0].data();
    const Sample* outRight = effect_.numOutputs() >= 2 ? outputs_[1].data() : outLeft;
    for (int i = 0; i < frames; ++i) {
        stereoOutput[2 * i] = outLeft[i];
        stereoOutput[2 * i + 1] = outRight[i];
    }
}

// The template bodies are visible only here, so other files link against these two instantiations.
template class BlockProcessor<float>;
template class BlockProcessor<double>;

}  // namespace render
