// The operations a VST3 fuzz input is made of. Each starts with one byte:
// the low five bits name the operation, the top bit the instance (0 or 1).
// An operation on an instance that is not open first opens it, reading the
// arguments of kVst3Create.
#pragma once

#include <cstdint>

namespace fuzzing {

inline constexpr int kVst3Instances = 2;
// Bounds the run time of one input.
inline constexpr int kVst3MaxOperations = 384;

enum Vst3OperationKind : std::uint8_t {
    kVst3Create = 0,         // seed u32
    kVst3Query = 1,          // role byte, identifier (see pickIdentifier)
    kVst3SetParameter = 2,   // id, value
    kVst3ParameterText = 3,  // id, value
    kVst3ParseText = 4,      // id, length, characters
    kVst3SetState = 5,       // target byte, flags byte, length byte, bytes
    kVst3GetState = 6,       // target byte, flags byte
    kVst3Setup = 7,          // rate, block, sample size
    kVst3Activate = 8,       // flags byte
    kVst3Process = 9,        // width, frames, layout, changes, audio
    kVst3Buses = 10,         // call byte, arguments
    kVst3Factory = 11,       // class selector, identifier
    kVst3ParameterInfo = 12, // index
    kVst3Release = 13,
    kVst3OperationKinds = 14,
};

struct Vst3Operation {
    Vst3OperationKind kind;
    int instance;
};

inline Vst3Operation decodeVst3Operation(std::uint8_t byte) {
    return {static_cast<Vst3OperationKind>((byte & 0x1F) % kVst3OperationKinds), (byte >> 7) % kVst3Instances};
}

// The byte that starts operation kind on instance.
inline std::uint8_t encodeVst3Operation(Vst3OperationKind kind, int instance) {
    return static_cast<std::uint8_t>((instance << 7) | kind);
}

}  // namespace fuzzing
