// The settings, rates and input levels the format audio tests render
// through their module, with a gtest name made of each one's description.
#pragma once

#include <cctype>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tone_model.h"

namespace testcommon {

struct AudioScenario {
    const char* name;
    model::Settings settings;
    double rate;
    double amplitude;
};

// Defaults, corners of the controls, a hot input, a rate low enough to cap
// the 8200 Hz corner, one with more digits than a float holds and a high
// one; then extra, a format's own.
inline std::vector<AudioScenario> audioScenarios(const std::vector<AudioScenario>& extra = {}) {
    std::vector<AudioScenario> all{{"defaults", {}, 44100.0, 0.8},
                                   {"bright", {0.5f, 1.0f, 0.2f}, 48000.0, 0.3},
                                   {"warm", {0.7f, 0.1f, 0.9f}, 44100.0, 0.3},
                                   {"hot input", {1.0f, 0.6f, 0.6f}, 96000.0, 1.0},
                                   {"low rate caps the 8200 Hz corner", {0.5f, 1.0f, 0.0f}, 16000.0, 0.5},
                                   {"rate with more digits than a float", {0.6f, 0.7f, 0.3f}, 44100.123456789, 0.5},
                                   {"high rate", {0.4f, 0.8f, 0.6f}, 192000.0, 0.5}};
    all.insert(all.end(), extra.begin(), extra.end());
    return all;
}

// A scenario's gtest name: its name with every character but letters and
// digits as '_'.
template <typename Scenario>
std::string audioScenarioName(const ::testing::TestParamInfo<Scenario>& info) {
    std::string name;
    for (const char* c = info.param.name; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

}  // namespace testcommon
