// The operations a fuzz input is made of. Each starts with one byte: the low
// bits name the operation, the top two bits the instance (0 to 2). An
// operation on an instance that is not open first opens it, reading the
// arguments of kCreate.
#pragma once

#include <cstdint>

namespace fuzzing {

inline constexpr int kInstances = 3;
// Bounds the run time of one input.
inline constexpr int kMaxOperations = 512;

enum OperationKind : std::uint8_t {
    kCreate = 0,       // seed u32, flags byte (% 8 == 0: host answers version 0; bit 3: entry "main")
    kDispatch = 1,     // opcode, index, value, opt, pointer selectors, then per-request arguments
    kSetParameter = 2, // index, value
    kGetParameter = 3, // index
    kSetSampleRate = 4,
    kProcess = 5,      // width, frames, layout, audio
    kGetChunk = 6,
    kSetChunk = 7,
    kRecover = 8,      // three unit bytes, rate, widths, frames, layout, audio
    kClose = 9,
    kOperationKinds = 10,
};

struct Operation {
    OperationKind kind;
    int instance;
};

inline Operation decodeOperation(std::uint8_t byte) {
    return {static_cast<OperationKind>((byte & 0x3F) % kOperationKinds), (byte >> 6) % kInstances};
}

// The byte that starts operation kind on instance.
inline std::uint8_t encodeOperation(OperationKind kind, int instance) {
    return static_cast<std::uint8_t>((instance << 6) | kind);
}

}  // namespace fuzzing
