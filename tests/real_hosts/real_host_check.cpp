// real_host_check: the measuring side of the tests that run the plug-in inside
// real hosts. It writes the test signal the hosts play, checks a host's render
// against the model of the effect, and writes or checks settings chunks.
//
//   real_host_check signal RATE FRAMES TAIL STEREO.wav [LEFT.wav RIGHT.wav] [--lead N]
//   real_host_check compare SIGNAL.wav RENDER.wav INPUT TREBLE BASS [--max-shift N] [--settle N] [--label TEXT]
//       [--align-on-signal] [--change-to INPUT TREBLE BASS] [--same-bits OTHER.wav] [--render-gain G]
//   real_host_check write-chunk CHUNK.bin INPUT TREBLE BASS
//   real_host_check check-chunk CHUNK.bin INPUT TREBLE BASS
//   real_host_check check-values SAVED_INPUT SAVED_TREBLE SAVED_BASS INPUT TREBLE BASS
//
// Exit status 0 when the check passes, 1 when it fails, 2 on a usage error.
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "model_match.h"
#include "settings_chunk_model.h"
#include "stereo_wav.h"
#include "test_signal.h"

namespace {

using namespace realhosts;

int usage() {
    std::fputs("usage: real_host_check signal RATE FRAMES TAIL STEREO.wav [LEFT.wav RIGHT.wav] [--lead N]\n"
               "       real_host_check compare SIGNAL.wav RENDER.wav INPUT TREBLE BASS [--max-shift N] [--settle N]"
               " [--label TEXT]\n"
               "           [--align-on-signal] [--change-to INPUT TREBLE BASS] [--same-bits OTHER.wav]"
               " [--render-gain G]\n"
               "       real_host_check write-chunk CHUNK.bin INPUT TREBLE BASS\n"
               "       real_host_check check-chunk CHUNK.bin INPUT TREBLE BASS\n"
               "       real_host_check check-values SAVED_INPUT SAVED_TREBLE SAVED_BASS INPUT TREBLE BASS\n",
               stderr);
    return 2;
}

// Input, Treble and Bass from three arguments; the rate is left to the caller.
model::Settings settingsFrom(char** args) {
    model::Settings settings;
    settings.input = std::stof(args[0]);
    settings.treble = std::stof(args[1]);
    settings.bass = std::stof(args[2]);
    return settings;
}

// A live server may drop the first part of what a player sends: --lead puts
// N frames of silence before the signal.
int writeSignal(int argc, char** argv) {
    std::size_t lead = 0;
    if (argc >= 2 && !std::strcmp(argv[argc - 2], "--lead")) {
        lead = std::stoul(argv[argc - 1]);
        argc -= 2;
    }
    if (argc != 4 && argc != 6) return usage();
    StereoSignal signal = makeTestSignal(std::stoi(argv[0]), std::stoul(argv[1]), std::stoul(argv[2]));
    signal.left.insert(signal.left.begin(), lead, 0.0f);
    signal.right.insert(signal.right.begin(), lead, 0.0f);
    writeStereoWav(argv[3], signal);
    if (argc == 6) {
        writeMonoWav(argv[4], signal.left, signal.sampleRate);
        writeMonoWav(argv[5], signal.right, signal.sampleRate);
    }
    return 0;
}

int compare(int argc, char** argv) {
    if (argc < 5) return usage();
    MatchOptions options;
    // The pre-roll a host runs before the signal is silence, which the effect
    // turns into its tiny positive substitute; that leaves filter states of
    // at most a few times 1e-7, gone within a few hundred frames.
    options.settleBound = 1e-5;
    options.leadInBound = 1e-5;
    std::string label = argv[1];
    std::string sameBitsPath;
    // A recorder that clips at 1.0 records the render scaled by a power of
    // two, G; dividing by it again is exact.
    float renderGain = 1.0f;
    for (int i = 5; i < argc; ++i) {
        const std::string option = argv[i];
        const int count = option == "--align-on-signal" ? 0 : option == "--change-to" ? 3 : 1;
        if (i + count >= argc) return usage();
        char** values = argv + i + 1;
        i += count;
        if (option == "--align-on-signal") options.alignOnSignal = true;
        else if (option == "--max-shift") options.maxShift = std::stol(values[0]);
        else if (option == "--settle") options.settle = std::stoul(values[0]);
        else if (option == "--label") label = values[0];
        else if (option == "--same-bits") sameBitsPath = values[0];
        else if (option == "--change-to") options.changedTo = settingsFrom(values);
        else if (option == "--render-gain") renderGain = std::stof(values[0]);
        else return usage();
    }
    const StereoSignal signal = readStereoWav(argv[0]);
    StereoSignal render = readStereoWav(argv[1]);
    for (std::vector<float>* channel : {&render.left, &render.right})
        for (float& sample : *channel) sample /= renderGain;
    if (render.sampleRate != signal.sampleRate) {
        std::fprintf(stderr, "%s: rendered at %d Hz, the signal is at %d Hz\n", label.c_str(), render.sampleRate,
                     signal.sampleRate);
        return 1;
    }
    const MatchResult r = matchModel(signal, render, settingsFrom(argv + 2), options);
    std::printf("%s: offset %ld, %zu of %zu frames within the dither bound, largest difference %.3f float steps "
                "(%.3f of the bound); settling frames within %.3g, lead-in within %.3g\n",
                label.c_str(), r.offset, r.checked, r.signalFrames, r.largestSteps, r.largestShare, r.largestSettle,
                r.largestLeadIn);
    if (r.changeFrame >= 0)
        std::printf("%s: the new settings hold from signal frame %ld\n", label.c_str(), r.changeFrame);
    if (!sameBitsPath.empty()) {
        const std::size_t same = countSameBits(render, r.offset, readStereoWav(sameBitsPath), r.signalFrames);
        std::printf("%s: %zu of %zu samples bit-identical to %s\n", label.c_str(), same, 2 * r.signalFrames,
                    sameBitsPath.c_str());
    }
    if (r.failures == 0) return 0;
    std::printf("%s: FAILED, %zu samples out of bounds; first: %s\n", label.c_str(), r.failures,
                r.firstFailure.c_str());
    return 1;
}

// The chunk the effect saves at these settings.
std::vector<unsigned char> chunkBytes(const model::Settings& settings) {
    return model::chunkOf({settings.input, settings.treble, settings.bass});
}

int writeChunk(int argc, char** argv) {
    if (argc != 4) return usage();
    const std::vector<unsigned char> bytes = chunkBytes(settingsFrom(argv + 1));
    std::ofstream file(argv[0], std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return file.good() ? 0 : 2;
}

int checkChunk(int argc, char** argv) {
    if (argc != 4) return usage();
    std::ifstream file(argv[0], std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const model::Settings expected = settingsFrom(argv + 1);
    if (bytes == chunkBytes(expected)) {
        std::printf("chunk holds %.9g %.9g %.9g\n", expected.input, expected.treble, expected.bass);
        return 0;
    }
    std::printf("chunk FAILED: %zu bytes, expected the 12 bytes of %.9g %.9g %.9g\n", bytes.size(), expected.input,
                expected.treble, expected.bass);
    return 1;
}

// Values a host saved as text (LV2 controls by symbol) are, as 32-bit
// floats, the values set.
int checkValues(int argc, char** argv) {
    if (argc != 6) return usage();
    const model::Settings saved = settingsFrom(argv), expected = settingsFrom(argv + 3);
    if (saved.input == expected.input && saved.treble == expected.treble && saved.bass == expected.bass) {
        std::printf("saved values %.9g %.9g %.9g\n", saved.input, saved.treble, saved.bass);
        return 0;
    }
    std::printf("saved values FAILED: %.9g %.9g %.9g, expected %.9g %.9g %.9g\n", saved.input, saved.treble,
                saved.bass, expected.input, expected.treble, expected.bass);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    try {
        const std::string command = argv[1];
        if (command == "signal") return writeSignal(argc - 2, argv + 2);
        if (command == "compare") return compare(argc - 2, argv + 2);
        if (command == "write-chunk") return writeChunk(argc - 2, argv + 2);
        if (command == "check-chunk") return checkChunk(argc - 2, argv + 2);
        if (command == "check-values") return checkValues(argc - 2, argv + 2);
        return usage();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "real_host_check: %s\n", e.what());
        return 2;
    }
}
