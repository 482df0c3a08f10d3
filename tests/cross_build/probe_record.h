// What one run of cross_build_probe saw of a plug-in build: for each fixed
// setting, the chunk it saved, its parameter values, and its outputs for the
// fixed stimuli on both sample widths. Stored as a small binary file (little-endian, as every
// platform the project builds for).
#pragma once

#include <array>
#include <string>
#include <vector>

namespace crossbuild {

// Outputs of one stimulus, left and right interleaved frame by frame.
struct Rendering {
    std::vector<float> floatPath;
    std::vector<double> doublePath;
};

// One of the probe's fixed settings: what the build saved and played.
struct SettingsCase {
    std::array<unsigned char, 12> chunk{};
    std::array<float, 3> parameters{};
    Rendering signal;  // audio without tiny values: no noise reaches the double path
    Rendering quiet;   // silence and tiny values: the noise-derived substitutes
};

struct ProbeRecord {
    std::vector<SettingsCase> cases;
};

// Writes the record to path; false when the file cannot be written.
bool writeRecord(const std::string& path, const ProbeRecord& record);
// Reads a record written by writeRecord; false when missing or malformed.
bool readRecord(const std::string& path, ProbeRecord& record);

}  // namespace crossbuild
