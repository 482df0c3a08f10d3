// Two channels of audio as the format tests hand them to a plug-in, and a
// block's buffers with the channel pointer arrays a host passes along.
#pragma once

#include <cstddef>
#include <vector>

namespace testcommon {

template <typename Sample>
struct StereoBuffer {
    std::vector<Sample> left, right;
    explicit StereoBuffer(std::size_t frames = 0, Sample fill = Sample(0)) : left(frames, fill), right(frames, fill) {}
    std::size_t frames() const { return left.size(); }
    // Every sample of both channels equals value.
    bool filledWith(Sample value) const {
        for (std::size_t i = 0; i < frames(); ++i)
            if (left[i] != value || right[i] != value) return false;
        return true;
    }
};

// An input block and an output block filled with a mark, with the pointers
// to their channels; the pointers point into the block itself, so it is not
// copied.
template <typename Sample>
struct StereoBlock {
    StereoBlock(const StereoBuffer<Sample>& input, Sample mark) : in(input), out(input.frames(), mark), mark(mark) {}
    StereoBlock(const StereoBlock&) = delete;
    StereoBlock& operator=(const StereoBlock&) = delete;
    // No sample of the output was written.
    bool untouched() const { return out.filledWith(mark); }

    StereoBuffer<Sample> in, out;
    Sample mark;
    Sample* inputs[2] = {in.left.data(), in.right.data()};
    Sample* outputs[2] = {out.left.data(), out.right.data()};
};

}  // namespace testcommon
