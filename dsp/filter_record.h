// Storage of one second-order low-pass: its design and two alternating
// stereo state sets, fifteen doubles in a fixed layout.
#pragma once

#include <array>

namespace tonnerell3::dsp {

inline constexpr int kFilterRecordSlots = 15;
using FilterRecord = std::array<double, kFilterRecordSlots>;

// Slot numbers of a filter record.
enum FilterSlot : int {
    kDesignFrequency = 0,  // corner / sample rate, after the 0.45 cap
    kResonance = 1,
    kA0 = 2,
    kA1 = 3,
    kA2 = 4,
    kB1 = 5,
    kB2 = 6,
    kSetALeftZ1 = 7,
    kSetALeftZ2 = 8,
    kSetARightZ1 = 9,
    kSetARightZ2 = 10,
    kSetBLeftZ1 = 11,
    kSetBLeftZ2 = 12,
    kSetBRightZ1 = 13,
    kSetBRightZ2 = 14,
};

inline constexpr int kFirstStateSlot = kSetALeftZ1;

}  // namespace tonnerell3::dsp
