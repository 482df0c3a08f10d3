// The operations a CLAP fuzz input is made of. Each starts with one byte:
// the low five bits name the operation, the top bit the instance (0 or 1).
// An operation on an instance that does not exist first creates it, reading
// the arguments of kClapCreate.
#pragma once

#include <cstdint>

namespace fuzzing {

inline constexpr int kClapInstances = 2;
// Bounds the run time of one input.
inline constexpr int kClapMaxOperations = 384;

enum ClapOperationKind : std::uint8_t {
    kClapCreate = 0,         // seed u32
    kClapLifecycle = 1,      // call byte, rate, min and max frames
    kClapProcess = 2,        // width, frames, layout, events, audio
    kClapFlush = 3,          // flags byte, events
    kClapParameterInfo = 4,  // index
    kClapValueText = 5,      // id, value, size
    kClapTextValue = 6,      // id, length, characters
    kClapLoadState = 7,      // flags byte, length byte, bytes
    kClapSaveState = 8,      // flags byte
    kClapPorts = 9,          // index, direction
    kClapExtension = 10,     // known id or random text
    kClapDestroy = 11,
    kClapOperationKinds = 12,
};

struct ClapOperation {
    ClapOperationKind kind;
    int instance;
};

inline ClapOperation decodeClapOperation(std::uint8_t byte) {
    return {static_cast<ClapOperationKind>((byte & 0x1F) % kClapOperationKinds), (byte >> 7) % kClapInstances};
}

// The byte that starts operation kind on instance.
inline std::uint8_t encodeClapOperation(ClapOperationKind kind, int instance) {
    return static_cast<std::uint8_t>((instance << 7) | kind);
}

}  // namespace fuzzing
