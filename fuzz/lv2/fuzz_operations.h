// The operations an LV2 fuzz input is made of. Each starts with one byte: the
// low bits name the operation, the top two bits the instance (0 to 2). An
// operation on an instance that does not exist first instantiates it,
// reading the arguments of kCreate (operation_loop.h).
#pragma once

#include <cstdint>

#include "byte_reader.h"
#include "fuzz_values.h"
#include "round_trip.h"
#include "stereo_block.h"

namespace fuzzing::lv2_target {

// Bounds the run time of one input.
inline constexpr int kMaxOperations = 256;

enum OperationKind : std::uint8_t {
    kCreate = 0,          // instantiate: seed u32, rate selector (3: raw double bits, else as pickSampleRate)
    kActivate = 1,
    kDeactivate = 2,
    kConnectControl = 3,  // selector: port % 4 (3: an unknown port), bit 7 disconnects
    kSetControl = 4,      // port, value as pickFloat
    kProcess = 5,         // run: frames, layout, audio
    kRecover = 6,         // three unit bytes, frames, layout, audio
    kDestroy = 7,         // cleanup
    kExtensionData = 8,   // which URI
    kOperationKinds = 9,
};

// The byte that starts an operation, as above.
using OperationCode = OperationByte<OperationKind, kOperationKinds, 3, 0x3F, 6>;

// An instantiation rate: one a VST 2.4 host could hand over (a float), or
// any double, which the plug-in keeps as the float nearest to it.
inline double pickRate(ByteReader& in) {
    if ((in.byte() & 3) == 3) return in.doubleBits();
    return static_cast<double>(pickSampleRate(in));
}

// A float rate as pickRate reads it back.
inline void encodeRate(ByteWriter& w, float rate) {
    ByteWriter encoded;
    encodeSampleRate(encoded.byte(0), rate);
    appendChecked(w, encoded, static_cast<double>(rate), pickRate, "a float rate");
}

// Any double rate as pickRate reads it back.
inline void encodeRate(ByteWriter& w, double rate) {
    ByteWriter encoded;
    encoded.byte(3).doubleBits(rate);
    appendChecked(w, encoded, rate, pickRate, "a double rate");
}

// The frame count of one run: 0, small, any up to kLongestBlock, or an edge.
inline std::uint32_t pickProcessFrames(ByteReader& in) {
    switch (in.byte() % 6) {
        case 0:
            return 0;
        case 1:
        case 2:
            return 1 + in.byte() % 16;
        case 3:
            return 1 + in.u16() % kLongestBlock;
        case 4: {
            static const std::uint32_t kEdges[] = {1, 2, 3, 127, 128, 4095, 4096};
            return kEdges[in.byte() % 7];
        }
        default:
            return 1 + in.byte();
    }
}

// frames (0 to kLongestBlock) as pickProcessFrames reads it back.
inline void encodeProcessFrames(ByteWriter& w, std::uint32_t frames) {
    ByteWriter encoded;
    if (frames == 0) {
        encoded.byte(0);
    } else {
        encoded.byte(3).u16(static_cast<std::uint16_t>(frames - 1));
    }
    appendChecked(w, encoded, frames, pickProcessFrames, "a frame count");
}

}  // namespace fuzzing::lv2_target
