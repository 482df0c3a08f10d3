// The operations an LV2 fuzz input is made of. Each starts with one byte: the
// low bits name the operation, the top two bits the instance (0 to 2). An
// operation on an instance that does not exist first instantiates it,
// reading the arguments of kInstantiate.
#pragma once

#include <cstdint>

namespace fuzzing::lv2ops {

inline constexpr int kInstances = 3;
// Bounds the run time of one input.
inline constexpr int kMaxOperations = 256;

enum Kind : std::uint8_t {
    kInstantiate = 0,     // seed u32, rate selector (3: raw double bits follow, else a rate as pickSampleRate)
    kActivate = 1,
    kDeactivate = 2,
    kConnectControl = 3,  // selector: port % 4 (3: an unknown port), bit 7 disconnects
    kSetControl = 4,      // port, value as pickFloat
    kRun = 5,             // frames, layout, audio
    kRecover = 6,         // three unit bytes, frames, layout, audio
    kCleanup = 7,
    kExtensionData = 8,   // which URI
    kKinds = 9,
};

struct Operation {
    Kind kind;
    int instance;
};

inline Operation decode(std::uint8_t byte) {
    return {static_cast<Kind>((byte & 0x3F) % kKinds), (byte >> 6) % kInstances};
}

inline std::uint8_t encode(Kind kind, int instance) { return static_cast<std::uint8_t>((instance << 6) | kind); }

}  // namespace fuzzing::lv2ops
