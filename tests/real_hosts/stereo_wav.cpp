/*
 * Converts between separate left and right vectors and the interleaved frames in a sound file.
 * Both writers share one helper, which derives the frame count from the vector's size; the reader
 * does the reverse and throws unless it gets two channels and every frame the file reports.
 */
#include "stereo_wav.h"

#include <cstdint>
#include <stdexcept>

#include "sound_file.h"

namespace realhosts {
namespace {

void writeInterleaved(const std::string& path, const std::vector<float>& samples, int channels, int sampleRate) {
    // The length is known, so the file is plain WAV, as every host reads it.
    const auto frames = std::int64_t(samples.size() / std::size_t(channels));
    render::SoundFileWriter file(path, path, SF_FORMAT_WAV | SF_FORMAT_FLOAT, channels, sampleRate, frames);
    file.write(samples.data(), frames);
    file.close();
}

}  // namespace

void writeStereoWav(const std::string& path, const StereoSignal& signal) {
    // Sized from the left channel alone, so the right one must hold at least as many samples.
    std::vector<float> interleaved(2 * signal.frames());
    for (std::size_t i = 0; i < signal.frames(); ++i) {
        interleaved[2 * i] = signal.left[i];
        interleaved[2 * i + 1] = signal.right[i];
    }
    writeInterleaved(path, interleaved, 2, signal.sampleRate);
}

void writeMonoWav(const std::string& path, const std::vector<float>& samples, int sampleRate) {
    writeInterleaved(path, samples, 1, sampleRate);
}

StereoSignal readStereoWav(const std::string& path) {
    render::SoundFileReader file(path);
    // Tested before the buffer is sized: it has room for two samples per frame, while read()
    // counts whole frames, so a wider file would overrun it.
    if (file.channels() != 2)
        throw std::runtime_error(path + " has " + std::to_string(file.channels()) + " channels, expected 2");
    std::vector<float> interleaved(2 * std::size_t(file.frames()));
    const std::int64_t read = file.read(interleaved.data(), file.frames());
    if (read != file.frames()) throw std::runtime_error("short read from " + path);
    StereoSignal signal;
    signal.sampleRate = file.sampleRate();
    signal.left.resize(std::size_t(read));
    signal.right.resize(std::size_t(read));
    for (std::size_t i = 0; i < std::size_t(read); ++i) {
        signal.left[i] = interleaved[2 * i];
        signal.right[i] = interleaved[2 * i + 1];
    }
    return signal;
}

}  // namespace realhosts
