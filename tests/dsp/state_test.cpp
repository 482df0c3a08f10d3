// Filter state seen through the DSP layer: silence after a loud passage never
// leaves a subnormal state behind, and a block changes only its own state.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "noise.h"
#include "tone_chain.h"

using namespace tonnerell3::dsp;

namespace {

// Runs blocks in place through one chain and inspects the state left behind, not the audio. The
// chain carries filter records, noise states and stateSelect from call to call, so each block
// starts where the last ended. Within a block, startBlock comes first because runFrames takes its
// gains.
struct Instance {
    ToneChain chain;
    // A xorshift state of 0 stays 0 and would make the tiny-input substitute 0 as well.
    Instance() { chain.seedNoise(); }
    template <typename Sample>
    void run(std::vector<Sample>& l, std::vector<Sample>& r, const ToneSettings& settings, double rate) {
        const BlockGains gains = chain.startBlock(settings, rate, rate);
        const Sample* inputs[2] = {l.data(), r.data()};
        Sample* outputs[2] = {l.data(), r.data()};
        chain.runFrames(inputs, outputs, static_cast<std::int32_t>(l.size()), gains);
    }
};

TEST(FilterState, SilenceAfterALoudPassageNeverGoesSubnormal) {
    const ToneSettings settingsList[] = {{0.5f, 0.5f, 0.5f}, {1.0f, 1.0f, 0.0f}, {0.2f, 0.0f, 1.0f}};
    for (const ToneSettings& settings : settingsList) {
        for (bool doublePath : {false, true}) {
            Instance instance;
            std::mt19937 generator(1);
            std::uniform_real_distribution<double> loud(-1.0, 1.0);
            for (int block = 0; block < 400; ++block) {
                std::vector<double> l(512), r(512);
                // 20 loud blocks, then 380 of zeros: 194560 frames, about 4.4 seconds of decay.
                if (block < 20)
                    for (std::size_t i = 0; i < l.size(); ++i) l[i] = loud(generator), r[i] = loud(generator);
                if (doublePath) {
                    instance.run(l, r, settings, 44100);
                } else {
                    // The output lands in these copies and is dropped; only the chain's state
                    // matters.
                    std::vector<float> fl(l.begin(), l.end()), fr(r.begin(), r.end());
                    instance.run(fl, fr, settings, 44100);
                }
                // Checked after every block, since a subnormal could appear during the decay and
                // be gone by the end.
                for (const FilterRecord* record : {&instance.chain.trebleFilter, &instance.chain.bassFilter})
                    for (int slot = kFirstStateSlot; slot < kFilterRecordSlots; ++slot)
                        ASSERT_NE(std::fpclassify((*record)[slot]), FP_SUBNORMAL)
                            << "block " << block << " slot " << slot;
            }
        }
    }
}

TEST(FilterState, AlternationFlipsOncePerFrame) {
    Instance instance;
    for (int frames : {1, 2, 3, 10, 0, -4}) {
        const bool before = instance.chain.stateSelect;
        // Counts of 0 and -4 still get one element; a negative size would convert to a huge one.
        std::vector<double> l(frames > 0 ? frames : 1, 0.1), r = l;
        const BlockGains gains = instance.chain.startBlock({0.5f, 0.5f, 0.5f}, 44100, 44100);
        const double* inputs[2] = {l.data(), r.data()};
        double* outputs[2] = {l.data(), r.data()};
        instance.chain.runFrames(inputs, outputs, frames, gains);
        // Flips cancel in pairs: 3 frames end on the other set, 10 on the same one.
        EXPECT_EQ(instance.chain.stateSelect, frames > 0 && frames % 2 == 1 ? !before : before) << frames;
    }
}

}  // namespace
