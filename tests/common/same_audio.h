// Audio compared bit for bit, NaNs included, naming the first frame that
// differs: EXPECT_TRUE(sameAudio(actual, expected)) << what.
#pragma once

#include <gtest/gtest.h>

#include "same_bits.h"
#include "stereo_buffer.h"

namespace testcommon {

// Walks the frames in order, left before right, and returns at the first mismatch, so a difference
// in frame 3's right channel is reported ahead of one in frame 4's left.
template <typename Sample>
::testing::AssertionResult sameAudio(const StereoBuffer<Sample>& actual, const StereoBuffer<Sample>& expected) {
    // The loop indexes expected by actual's length, so unequal lengths must end here; two empty
    // buffers compare equal.
    if (actual.frames() != expected.frames())
        return ::testing::AssertionFailure() << actual.frames() << " frames, expected " << expected.frames();
    for (std::size_t i = 0; i < actual.frames(); ++i)
        for (const bool left : {true, false}) {
            const Sample a = (left ? actual.left : actual.right)[i];
            const Sample e = (left ? expected.left : expected.right)[i];
            // With == a NaN would never match itself, and -0.0 would pass for 0.0.
            if (!model::sameBits(a, e))
                return ::testing::AssertionFailure()
                       << (left ? "left" : "right") << " frame " << i << " is " << a << ", expected " << e;
        }
    return ::testing::AssertionSuccess();
}

}  // namespace testcommon
