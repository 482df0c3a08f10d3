// A fresh temporary folder per test, with helpers to write and read the
// sound files the tool works on.
#pragma once

#include <gtest/gtest.h>
#include <sndfile.h>

#include <set>
#include <string>
#include <vector>

#include "tool_process.h"

namespace rendertest {

struct Sound {
    int format = 0;
    int channels = 0;
    int sampleRate = 0;
    std::vector<double> samples;  // interleaved
    long frames() const { return channels > 0 ? static_cast<long>(samples.size()) / channels : 0; }
    double at(long frame, int channel) const { return samples[static_cast<std::size_t>(frame * channels + channel)]; }
};

// Whether two sounds hold the same samples in the same layout; names the
// first difference otherwise.
::testing::AssertionResult sameSound(const Sound& a, const Sound& b);

// Music-like material with everything a render must keep: silence (exact
// zeros), quiet and loud passages, both signs, left and right different.
// Loudest sample 0.9, within the effect's clean range.
Sound testSignal(int channels, int sampleRate, long frames, int format = SF_FORMAT_WAV | SF_FORMAT_FLOAT);

// Whether a whole line of text matches the regular expression pattern.
bool hasLine(const std::string& text, const std::string& pattern);

// Writes sound (or plain bytes) to path; a test failure when it cannot.
void writeSoundFile(const std::string& path, const Sound& sound);
void writeBytesFile(const std::string& path, const std::string& bytes);

class SoundFolder : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    const std::string& folder() const { return folder_; }
    std::string path(const std::string& name) const { return folder_ + "/" + name; }
    void write(const std::string& name, const Sound& sound) const;
    Sound read(const std::string& name) const;
    void writeBytes(const std::string& name, const std::string& bytes) const;
    std::string readBytes(const std::string& name) const;
    bool exists(const std::string& name) const;
    // Names of everything in the folder, hidden files included.
    std::set<std::string> listing() const;

    // Runs the tool in the folder, with --plugin set to the built one unless
    // the arguments name a plug-in.
    ToolResult run(std::vector<std::string> args, ToolLimits limits = {}) const;

private:
    std::string folder_;
};

}  // namespace rendertest
