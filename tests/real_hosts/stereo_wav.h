// The 32-bit float WAV files exchanged with the hosts, as separate left and
// right channels; the files themselves go through the command-line host's
// libsndfile reader and writer.
#pragma once

#include <string>
#include <vector>

namespace realhosts {

struct StereoSignal {
    std::vector<float> left, right;
    int sampleRate = 0;
    std::size_t frames() const { return left.size(); }
};

// Writes a two-channel 32-bit float WAV; throws std::runtime_error on failure.
void writeStereoWav(const std::string& path, const StereoSignal& signal);

// Writes one channel as a mono 32-bit float WAV; throws on failure.
void writeMonoWav(const std::string& path, const std::vector<float>& samples, int sampleRate);

// Reads a two-channel file as float samples; throws if it is missing or not stereo.
StereoSignal readStereoWav(const std::string& path);

}  // namespace realhosts
