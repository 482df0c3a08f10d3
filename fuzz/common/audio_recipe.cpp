/*
 * Turns a few input bytes into a stereo test block and, in the other direction, writes such bytes
 * for seeds. Decoding has two steps: readAudioRecipe consumes the bytes in a fixed order, then
 * decodeAudio renders the recipe into samples. encodeAudio builds the bytes and the recipe they
 * should give side by side, so a change to the order of reads must be made in both. Samples travel
 * as double on both paths, rounded to float first on the 32-bit one.
 */
#include "audio_recipe.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "fuzz_values.h"
#include "round_trip.h"

namespace fuzzing {

namespace {

std::uint64_t nextRandom(std::uint64_t& state) {
    // splitmix64: cheap, and any seed gives a full-period stream.
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The 32-bit path uses only the low half of the random word, and the result can be NaN or
// infinite.
double rawSample(std::uint64_t bits, bool doublePath) {
    if (doublePath) return std::bit_cast<double>(bits);
    return static_cast<double>(std::bit_cast<float>(static_cast<std::uint32_t>(bits)));
}

double toWidth(double value, bool doublePath) {
    return doublePath ? value : static_cast<double>(static_cast<float>(value));
}

}  // namespace

AudioRecipe readAudioRecipe(ByteReader& in, bool doublePath, bool withEdges) {
    AudioRecipe recipe{};
    recipe.kind = in.byte() % 5;
    recipe.level = pickSample(in, doublePath);
    recipe.seed = in.u32();
    // Gives 0 to 8 for any byte: 200 becomes 2. The count is consumed even without edges, which
    // keeps the bytes that follow aligned with what encodeAudio writes.
    const int edgeSamples = in.byte() % 9;
    for (int k = 0; k < edgeSamples && withEdges; ++k) {
        AudioRecipe::Edge& edge = recipe.edges.emplace_back();
        edge.frame = in.u16();
        edge.right = (in.byte() & 1) != 0;
        edge.value = pickSample(in, doublePath);
    }
    return recipe;
}

StereoSignal decodeAudio(ByteReader& in, std::size_t frames, bool doublePath) {
    const AudioRecipe recipe = readAudioRecipe(in, doublePath, frames > 0);
    StereoSignal signal{std::vector<double>(frames, 0.0), std::vector<double>(frames, 0.0)};
    const double level = recipe.level;
    std::uint64_t seed = recipe.seed;
    for (std::size_t i = 0; i < frames; ++i) {
        // Both channels draw from one generator, left first in each frame, so swapping them would
        // change the noise a given seed yields.
        for (std::vector<double>* channel : {&signal.left, &signal.right}) {
            double value = 0.0;
            switch (recipe.kind) {
                case 0:
                    break;  // silence
                case 1:
                    value = level * std::sin(0.05 * static_cast<double>(i) + (channel == &signal.left ? 0.0 : 1.0));
                    break;
                case 2:
                    // The top 53 bits, scaled by 2^-52, cover 0 up to but not including 2;
                    // subtracting 1 centres them, so 2^52 gives exactly 0.
                    value = level * (static_cast<double>(nextRandom(seed) >> 11) * 0x1.0p-52 - 1.0);
                    break;
                case 3:
                    value = level;
                    break;
                default:
                    value = rawSample(nextRandom(seed), doublePath);
                    break;
            }
            (*channel)[i] = toWidth(value, doublePath);
        }
    }
    // Runs after the base signal so that edges replace it; the later of two on one sample wins. In
    // a block of 64, frame 70 lands on 6. With no frames the list is empty, so the modulo never
    // divides by zero.
    for (const AudioRecipe::Edge& edge : recipe.edges)
        (edge.right ? signal.right : signal.left)[edge.frame % frames] = toWidth(edge.value, doublePath);
    return signal;
}

// A plain == on the values would make a NaN edge differ from itself.
bool operator==(const AudioRecipe::Edge& a, const AudioRecipe::Edge& b) {
    return a.frame == b.frame && a.right == b.right && sameDecodedValue(a.value, b.value);
}

bool operator==(const AudioRecipe& a, const AudioRecipe& b) {
    return a.kind == b.kind && sameDecodedValue(a.level, b.level) && a.seed == b.seed && a.edges == b.edges;
}

std::vector<EdgeSeed> edgesEveryThirdFrame(const std::vector<std::uint8_t>& entries) {
    std::vector<EdgeSeed> edges;
    for (std::size_t k = 0; k < entries.size(); ++k)
        edges.push_back({static_cast<std::uint16_t>(3 * k), static_cast<std::uint8_t>(k), entries[k]});
    return edges;
}

void encodeAudio(ByteWriter& w, std::uint8_t kind, double level, std::uint32_t seed,
                 const std::vector<EdgeSeed>& edges, bool doublePath, bool withEdges) {
    AudioRecipe expected{kind, level, seed, {}};
    ByteWriter encoded;
    encoded.byte(kind);
    encodeLevel(encoded, level, doublePath);
    encoded.u32(seed).byte(static_cast<std::uint8_t>(edges.size()));
    for (const EdgeSeed& edge : edges) {
        // The count byte is already written, just as the reader consumes it before skipping the
        // edges.
        if (!withEdges) break;
        encoded.u16(edge.frame).byte(edge.channel);
        // Encoded apart so that pickSample can turn the entry into the expected value before the
        // same bytes join the recipe.
        ByteWriter value;
        encodeEdgeSample(value, edge.entry, doublePath);
        ByteReader valueReader(value.bytes().data(), value.bytes().size());
        expected.edges.push_back({edge.frame, (edge.channel & 1) != 0, pickSample(valueReader, doublePath)});
        encoded.append(value);
    }
    appendChecked(w, encoded, expected,
                  [doublePath, withEdges](ByteReader& in) { return readAudioRecipe(in, doublePath, withEdges); },
                  "an audio recipe");
}

StereoSignal ordinaryAudio(std::size_t frames) {
    StereoSignal signal{std::vector<double>(frames), std::vector<double>(frames)};
    for (std::size_t i = 0; i < frames; ++i) {
        // Period of 100 frames, both widths exact: 0.1 sin is rounded to float.
        signal.left[i] = static_cast<double>(static_cast<float>(0.1 * std::sin(0.0628 * static_cast<double>(i))));
        signal.right[i] = static_cast<double>(static_cast<float>(0.1 * std::cos(0.0628 * static_cast<double>(i))));
    }
    return signal;
}

}  // namespace fuzzing
