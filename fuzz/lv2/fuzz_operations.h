// The operations an LV2 fuzz input is made of. Each starts with one byte: the
// low bits name the operation, the top two bits the instance (0 to 2). An
// operation on an instance that does not exist first instantiates it,
// reading the arguments of kInstantiate.
#pragma once

#include <cstdint>

#include "byte_reader.h"
#include "fuzz_values.h"
#include "round_trip.h"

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

using Lv2OperationByte = OperationByte<Kind, kKinds, kInstances, 0x3F, 6>;
using Operation = Lv2OperationByte::Operation;
inline constexpr auto decode = Lv2OperationByte::decode;
inline constexpr auto encode = Lv2OperationByte::encode;
static_assert(everyOperationReadsBack<Lv2OperationByte>(),
              "an operation byte no longer reads back as the seeds write it");

// The host's buffers hold at most this many frames.
inline constexpr std::uint32_t kMaxFrames = 4096;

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

// The frame count of one run: 0, small, any up to kMaxFrames, or an edge.
inline std::uint32_t pickRunFrames(ByteReader& in) {
    switch (in.byte() % 6) {
        case 0:
            return 0;
        case 1:
        case 2:
            return 1 + in.byte() % 16;
        case 3:
            return 1 + in.u16() % kMaxFrames;
        case 4: {
            static const std::uint32_t kEdges[] = {1, 2, 3, 127, 128, 4095, 4096};
            return kEdges[in.byte() % 7];
        }
        default:
            return 1 + in.byte();
    }
}

// frames (0 to kMaxFrames) as pickRunFrames reads it back.
inline void encodeRunFrames(ByteWriter& w, std::uint32_t frames) {
    ByteWriter encoded;
    if (frames == 0) {
        encoded.byte(0);
    } else {
        encoded.byte(3).u16(static_cast<std::uint16_t>(frames - 1));
    }
    appendChecked(w, encoded, frames, pickRunFrames, "a frame count");
}

}  // namespace fuzzing::lv2ops
