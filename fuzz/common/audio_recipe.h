// Audio for one processing call, decoded from a few input bytes: a base
// signal (silence, a sine, noise, a constant or raw random bits) over the
// whole block, with up to eight edge samples (NaN, infinities, subnormals,
// huge values) dropped at chosen frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "byte_reader.h"

namespace fuzzing {

struct StereoSignal {
    std::vector<double> left, right;
};

// What the input bytes say: the base signal's kind (0 silence, 1 sine,
// 2 noise, 3 constant, 4 raw bits), its level and noise seed, and the edge
// samples, each at a frame (modulo the block's length) of one channel.
struct AudioRecipe {
    struct Edge {
        std::uint16_t frame;
        bool right;
        double value;
    };
    std::uint8_t kind;
    double level;
    std::uint32_t seed;
    std::vector<Edge> edges;
};
// Reads a recipe; blocks of no frames carry no edge samples.
AudioRecipe readAudioRecipe(ByteReader& in, bool doublePath, bool withEdges);

// frames samples per channel; doublePath picks the raw-bit width. Values on
// the 32-bit path are floats widened exactly.
StereoSignal decodeAudio(ByteReader& in, std::size_t frames, bool doublePath);

// An edge sample as a seed names it: frame, a channel byte (its low bit
// picks the right channel) and the entry of pickSample's edge table.
struct EdgeSeed {
    std::uint16_t frame;
    std::uint8_t channel;
    std::uint8_t entry;
};
// One edge sample a listed entry: entry k at frame 3 k, the left channel
// for even k.
std::vector<EdgeSeed> edgesEveryThirdFrame(const std::vector<std::uint8_t>& entries);
// The recipe's bytes, read back by readAudioRecipe (round_trip.h) before
// they join a seed.
void encodeAudio(ByteWriter& w, std::uint8_t kind, double level, std::uint32_t seed,
                 const std::vector<EdgeSeed>& edges, bool doublePath, bool withEdges);

// A quiet sine with no edge samples: a signal no sane state leaves stuck at the
// output limit.
StereoSignal ordinaryAudio(std::size_t frames);

}  // namespace fuzzing
