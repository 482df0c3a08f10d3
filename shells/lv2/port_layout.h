// The LV2 port numbers: the parameters first, with the port number equal to
// the parameter's index in the core's table, then the audio ports. Hosts
// store control values by symbol, but connect buffers by these numbers.
#pragma once

#include <array>
#include <cstdint>

#include "parameter_table.h"

namespace tonnerell3::lv2_shell {

inline constexpr std::uint32_t kFirstAudioPort = core::kNumParameters;

enum AudioPort : std::uint32_t {
    kInputLeft = kFirstAudioPort,
    kInputRight,
    kOutputLeft,
    kOutputRight,
    kNumPorts,
};

struct AudioPortInfo {
    std::uint32_t index;
    const char* symbol;
    const char* name;
    bool isInput;
};

inline constexpr std::array<AudioPortInfo, kNumPorts - kFirstAudioPort> kAudioPorts{{
    {kInputLeft, "in_l", "Left In", true},
    {kInputRight, "in_r", "Right In", true},
    {kOutputLeft, "out_l", "Left Out", false},
    {kOutputRight, "out_r", "Right Out", false},
}};

namespace port_checks {
constexpr bool audioRowsInOrder() {
    for (std::size_t i = 0; i < kAudioPorts.size(); ++i)
        if (kAudioPorts[i].index != kFirstAudioPort + i) return false;
    return true;
}
}  // namespace port_checks
static_assert(port_checks::audioRowsInOrder(), "each audio row's index is its port number");

}  // namespace tonnerell3::lv2_shell
