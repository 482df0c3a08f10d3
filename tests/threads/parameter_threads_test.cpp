// One thread processes blocks without pause while another sets parameters,
// restores chunks and reads displays and chunks. Every block must equal the
// model's output for one value of each parameter, read at the block's start;
// a chunk restore may be seen half-applied, so the values are found per
// parameter. The writer only ever stores values from a small set, and for
// each block the test finds the combination from that set that reproduces it
// bit for bit, carrying the model's state along the combination it found.
// No value of the set mutes a band and the input is quiet enough never to
// reach the output limit, so every parameter shows in every block and no two
// combinations give the same output.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "seeded_effect.h"
#include "settings_chunk_model.h"

using testhost::SeededEffect;
using testcommon::StereoBuffer;

namespace {

constexpr std::array<float, 5> kValues = {0.2f, 0.35f, 0.5f, 0.7f, 0.9f};
constexpr int kFrames = 48;
constexpr int kMinBlocks = 400;
constexpr int kMaxBlocks = 6000;
constexpr int kMinWrites = 3000;

using Combination = std::array<int, 3>;  // index into kValues per parameter

// The writer's side: many changes of all three values, each from kValues,
// through setParameter and through chunks.
void changeParameters(const testhost::Effect& effect, std::atomic<bool>& stop, std::atomic<int>& writes) {
    std::uint32_t random = 12345;
    auto next = [&random] {
        random = random * 1664525u + 1013904223u;
        return random >> 8;
    };
    char display[9];
    void* block = nullptr;
    while (!stop.load(std::memory_order_acquire)) {
        switch (next() % 5) {
            case 0:
            case 1:
                effect.setParameter(static_cast<vst::int32>(next() % 3), kValues[next() % kValues.size()]);
                break;
            case 2: {
                const float input = kValues[next() % kValues.size()];
                const float treble = kValues[next() % kValues.size()];
                const float bass = kValues[next() % kValues.size()];
                effect.setChunk(model::chunkOf({input, treble, bass}), 12);
                break;
            }
            case 3:
                effect.dispatch(vst::effGetParamDisplay, static_cast<vst::int32>(next() % 3), 0, display);
                effect.getParameter(static_cast<vst::int32>(next() % 3));
                break;
            default:
                effect.dispatch(vst::effGetChunk, 0, 0, &block);
                break;
        }
        writes.fetch_add(1, std::memory_order_release);
    }
}

template <typename Sample>
bool modelMatches(model::State& state, const Combination& combination, const StereoBuffer<Sample>& input,
                  const Sample* outL, const Sample* outR) {
    model::State trial = state;
    const model::Settings settings{kValues[combination[0]], kValues[combination[1]], kValues[combination[2]],
                                   44100.0f};
    std::vector<Sample> l(kFrames), r(kFrames);
    model::process<Sample>(trial, settings, input.left.data(), input.right.data(), l.data(), r.data(), kFrames);
    if (std::memcmp(l.data(), outL, sizeof(Sample) * kFrames) != 0 ||
        std::memcmp(r.data(), outR, sizeof(Sample) * kFrames) != 0)
        return false;
    state = trial;
    return true;
}

TEST(Threads, EveryBlockSeesOneValueOfEachParameterWhileAnotherThreadChangesThem) {
    SeededEffect rig(5);
    const testhost::Effect& effect = *rig.plugin;
    effect.setSampleRate(44100.0f);
    const StereoBuffer<double> input64 = testcommon::noiseSignal<double>(kFrames, 0.05, 7);
    const StereoBuffer<float> input32 = testcommon::noiseSignal<float>(kFrames, 0.05, 8);
    // Blocks alternate between the widths; all storage exists before the threads run.
    std::vector<double> out64(static_cast<std::size_t>(kMaxBlocks) * 2 * kFrames);
    std::vector<float> out32(static_cast<std::size_t>(kMaxBlocks) * 2 * kFrames);

    std::atomic<bool> stop{false};
    std::atomic<int> writes{0};
    int blocks = 0;
    std::thread writer(changeParameters, std::cref(effect), std::ref(stop), std::ref(writes));
    std::thread processor([&] {
        while (writes.load(std::memory_order_acquire) == 0) std::this_thread::yield();
        StereoBuffer<double> in64 = input64;
        StereoBuffer<float> in32 = input32;
        for (; blocks < kMaxBlocks && (blocks < kMinBlocks || writes.load(std::memory_order_acquire) < kMinWrites);
             ++blocks) {
            const std::size_t at = static_cast<std::size_t>(blocks) * 2 * kFrames;
            if (blocks % 2 == 0) {
                effect.process(in64.left.data(), in64.right.data(), &out64[at], &out64[at + kFrames], kFrames);
            } else {
                effect.process(in32.left.data(), in32.right.data(), &out32[at], &out32[at + kFrames], kFrames);
            }
        }
        stop.store(true, std::memory_order_release);
    });
    processor.join();
    writer.join();

    Combination current = {2, 2, 2};
    int changes = 0;
    for (int block = 0; block < blocks; ++block) {
        const std::size_t at = static_cast<std::size_t>(block) * 2 * kFrames;
        auto matches = [&](const Combination& c) {
            return block % 2 == 0 ? modelMatches(rig.state, c, input64, &out64[at], &out64[at + kFrames])
                                  : modelMatches(rig.state, c, input32, &out32[at], &out32[at + kFrames]);
        };
        if (matches(current)) continue;
        bool found = false;
        for (int a = 0; a < 5 && !found; ++a)
            for (int b = 0; b < 5 && !found; ++b)
                for (int c = 0; c < 5 && !found; ++c)
                    if (matches({a, b, c})) current = {a, b, c}, found = true;
        ASSERT_TRUE(found) << "block " << block << " matches no combination of parameter values";
        ++changes;
    }
    EXPECT_GT(changes, 0) << "no block saw a change; the threads did not overlap";
    RecordProperty("blocks", blocks);
    RecordProperty("changes", changes);
}

}  // namespace
