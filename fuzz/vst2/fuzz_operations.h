// The operations a VST 2.4 fuzz input is made of. Each starts with one byte:
// the low bits name the operation, the top two bits the instance (0 to 2).
// An operation on an instance that is not open first opens it, reading the
// arguments of kCreate (operation_loop.h).
#pragma once

#include <cstdint>

#include "aeffect.h"
#include "byte_reader.h"
#include "round_trip.h"
#include "stereo_block.h"

namespace fuzzing::vst2_target {

// Bounds the run time of one input.
inline constexpr int kMaxOperations = 512;

enum OperationKind : std::uint8_t {
    kCreate = 0,       // seed u32, flags byte (% 8 == 0: host answers version 0; bit 3: entry "main")
    kDispatch = 1,     // opcode, index, value, opt, pointer selectors, then per-request arguments
    kSetParameter = 2, // index, value
    kGetParameter = 3, // index
    kSetSampleRate = 4,
    kProcess = 5,      // width, frames, layout, audio
    kSaveState = 6,    // effGetChunk: selector byte, index
    kLoadState = 7,    // effSetChunk: source byte, then the bytes or the block last saved
    kRecover = 8,      // three unit bytes, rate, widths, frames, layout, audio
    kDestroy = 9,      // effClose
    kOperationKinds = 10,
};

// The byte that starts an operation, as above.
using OperationCode = OperationByte<OperationKind, kOperationKinds, 3, 0x3F, 6>;

// The frame count of one processing call: 0, negative, small, any up to
// kLongestBlock, or one of the edges.
inline vst::int32 pickProcessFrames(ByteReader& in) {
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
            return 1 + static_cast<vst::int32>(in.u16() % kLongestBlock);
        case 5: {
            static const vst::int32 kEdges[] = {1, 2, 3, 4095, 4096, 64, 127, 128};
            return kEdges[in.byte() % 8];
        }
        default:
            return 1 + static_cast<vst::int32>(in.byte());
    }
}

// frames as pickProcessFrames reads it back: 0, -1, INT32_MIN, or 1 to
// kLongestBlock.
inline void encodeProcessFrames(ByteWriter& w, vst::int32 frames) {
    ByteWriter encoded;
    if (frames == 0) {
        encoded.byte(0);
    } else if (frames < 0) {
        encoded.byte(1).byte(frames == -1 ? 0 : 3);
    } else {
        encoded.byte(4).u16(static_cast<std::uint16_t>(frames - 1));
    }
    appendChecked(w, encoded, frames, pickProcessFrames, "a frame count");
}

}  // namespace fuzzing::vst2_target
