// Recovery from sample rates that make the filters unstable: a negative rate
// can drive the states to huge finite values rather than to NaN, and unless
// they are reset they hold the output at its limit for tens of thousands of
// frames after the rate is fixed.
#include <gtest/gtest.h>

#include <cmath>

#include "seeded_effect.h"

using testhost::SeededEffect;
using testcommon::noiseSignal;

namespace {

const double kOutputBound = std::asin(0.99999);

TEST(Recovery, OutputLeavesTheLimitOnTheCallAfterAnUnstableRateIsGone) {
    const model::Settings healthy{0.5f, 0.6f, 0.4f, 44100.0f};
    for (float unstableRate : {-44100.0f, -96000.0f, -0.0f}) {
        SeededEffect rig(81);
        rig.set(healthy);
        rig.processAndCompare(noiseSignal<double>(64, 0.5, 21), "healthy");
        model::Settings unstable = healthy;
        unstable.sampleRate = unstableRate;
        rig.set(unstable);
        for (int block = 0; block < 4; ++block) rig.processAndCompare(noiseSignal<double>(1024, 0.5, 22), "unstable");
        rig.set(healthy);
        const auto recovered = rig.processAndCompare(noiseSignal<double>(64, 0.5, 23), "recovered");
        int atBound = 0;
        for (std::size_t i = 0; i < recovered.frames(); ++i) atBound += std::fabs(recovered.left[i]) == kOutputBound;
        EXPECT_LT(atBound, 8) << "rate " << unstableRate;
    }
}

}  // namespace
