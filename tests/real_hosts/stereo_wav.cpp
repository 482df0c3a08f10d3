#include "stereo_wav.h"

#include <sndfile.h>

#include <stdexcept>

namespace realhosts {
namespace {

void writeInterleaved(const std::string& path, const std::vector<float>& samples, int channels, int sampleRate) {
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) throw std::runtime_error("cannot write " + path + ": " + sf_strerror(nullptr));
    const sf_count_t frames = sf_count_t(samples.size() / channels);
    const sf_count_t written = sf_writef_float(file, samples.data(), frames);
    sf_close(file);
    if (written != frames) throw std::runtime_error("short write to " + path);
}

}  // namespace

void writeStereoWav(const std::string& path, const StereoSignal& signal) {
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
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) throw std::runtime_error("cannot read " + path + ": " + sf_strerror(nullptr));
    if (info.channels != 2) {
        sf_close(file);
        throw std::runtime_error(path + " has " + std::to_string(info.channels) + " channels, expected 2");
    }
    std::vector<float> interleaved(2 * std::size_t(info.frames));
    const sf_count_t read = sf_readf_float(file, interleaved.data(), info.frames);
    sf_close(file);
    if (read != info.frames) throw std::runtime_error("short read from " + path);
    StereoSignal signal;
    signal.sampleRate = info.samplerate;
    signal.left.resize(std::size_t(read));
    signal.right.resize(std::size_t(read));
    for (std::size_t i = 0; i < std::size_t(read); ++i) {
        signal.left[i] = interleaved[2 * i];
        signal.right[i] = interleaved[2 * i + 1];
    }
    return signal;
}

}  // namespace realhosts
