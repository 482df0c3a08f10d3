// The operations a fuzz input is made of. Each starts with one byte: the low
// bits name the operation, the top two bits the instance (0 to 2). An
// operation on an instance that is not open first opens it, reading the
// arguments of kCreate.
#pragma once

#include <cstdint>

#include "aeffect.h"
#include "byte_reader.h"
#include "round_trip.h"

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

using Vst2OperationByte = OperationByte<OperationKind, kOperationKinds, kInstances, 0x3F, 6>;
using Operation = Vst2OperationByte::Operation;
inline constexpr auto decodeOperation = Vst2OperationByte::decode;
inline constexpr auto encodeOperation = Vst2OperationByte::encode;

static_assert(everyOperationReadsBack<Vst2OperationByte>(),
              "an operation byte no longer reads back as the seeds write it");

// Largest frame count passed: the host owns buffers of that many frames.
inline constexpr std::uint32_t kMaxFrames = 4096;

// The frame count of one processing call: 0, negative, small, any up to
// kMaxFrames, or one of the edges.
inline vst::int32 pickFrames(ByteReader& in) {
    const std::uint8_t selector = in.byte();
    switch (selector % 8) {
        case 0:
            return 0;
        case 1: {
            static const vst::int32 kNegative[] = {-1, -2, -4096, INT32_MIN, -65536};
            return kNegative[in.byte() % 5];
        }
        case 2:
        case 3:
            return 1 + static_cast<vst::int32>(in.byte() % 16);
        case 4:
            return 1 + static_cast<vst::int32>(in.u16() % kMaxFrames);
        case 5: {
            static const vst::int32 kEdges[] = {1, 2, 3, 4095, 4096, 64, 127, 128};
            return kEdges[in.byte() % 8];
        }
        default:
            return 1 + static_cast<vst::int32>(in.byte());
    }
}

// frames as pickFrames reads it back: 0, -1, INT32_MIN, or 1 to kMaxFrames.
inline void encodeFrames(ByteWriter& w, vst::int32 frames) {
    ByteWriter encoded;
    if (frames == 0) {
        encoded.byte(0);
    } else if (frames < 0) {
        encoded.byte(1).byte(frames == -1 ? 0 : 3);
    } else {
        encoded.byte(4).u16(static_cast<std::uint16_t>(frames - 1));
    }
    appendChecked(w, encoded, frames, pickFrames, "a frame count");
}

}  // namespace fuzzing
