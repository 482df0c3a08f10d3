// The operations a CLAP fuzz input is made of. Each starts with one byte:
// the low five bits name the operation, the top bit the instance (0 or 1).
// An operation on an instance that does not exist first creates it, reading
// the arguments of kCreate (operation_loop.h).
#pragma once

#include <cstdint>
#include <utility>

#include <clap/id.h>

#include "byte_reader.h"
#include "fuzz_values.h"
#include "host_value_picks.h"
#include "round_trip.h"
#include "stereo_block.h"

namespace fuzzing::clap_target {

// Bounds the run time of one input.
inline constexpr int kMaxOperations = 384;

enum OperationKind : std::uint8_t {
    kCreate = 0,         // seed u32
    kLifecycle = 1,      // call byte, rate, min and max frames
    kProcess = 2,        // width, frames, layout, events, audio
    kFlush = 3,          // flags byte, events
    kParameterInfo = 4,  // index
    kValueText = 5,      // id, value, size
    kTextValue = 6,      // id, length, characters
    kLoadState = 7,      // flags byte, length byte, bytes
    kSaveState = 8,      // flags byte
    kPorts = 9,          // index, direction
    kExtension = 10,     // known id or random text
    kDestroy = 11,
    kOperationKinds = 12,
};

// The byte that starts an operation, as above.
using OperationCode = OperationByte<OperationKind, kOperationKinds, 2, 0x1F, 7>;

// activate's smallest and largest frame counts: 1 and 1 to 8192, 1 and 0 to
// 3, or any two.
inline std::pair<std::uint32_t, std::uint32_t> pickFrameBounds(ByteReader& in) {
    const std::uint8_t selector = in.byte();
    if (selector < 128) return {1, 1 + in.u16() % 8192};
    if (selector < 192) return {1, in.byte() % 4};
    const std::uint32_t smallest = in.u32();
    return {smallest, in.u32()};
}

// 1 and largest (1 to 8192) as pickFrameBounds reads them back.
inline void encodeLargestFrames(ByteWriter& w, std::uint32_t largest) {
    ByteWriter encoded;
    encoded.byte(0).u16(static_cast<std::uint16_t>(largest - 1));
    appendChecked(w, encoded, std::pair<std::uint32_t, std::uint32_t>{1, largest}, pickFrameBounds,
                  "the frame bounds");
}

// The frame count of a process call: up to kLongestBlock, up to 16, none,
// just past activate's largest (maxFrames), or any.
inline std::uint32_t pickProcessFrames(ByteReader& in, std::uint32_t maxFrames) {
    const std::uint8_t selector = in.byte();
    if (selector < 112) return 1 + in.u16() % kLongestBlock;
    if (selector < 144) return 1 + in.byte() % 16;
    if (selector < 176) return 0;
    if (selector < 224) return maxFrames + 1 + in.byte();
    return in.u32();
}

// frames (0 to kLongestBlock) as pickProcessFrames reads it back.
inline void encodeProcessFrames(ByteWriter& w, std::uint32_t frames) {
    ByteWriter encoded;
    if (frames > 0)
        encoded.byte(0).u16(static_cast<std::uint16_t>(frames - 1));
    else
        encoded.byte(150);
    appendChecked(w, encoded, frames, [](ByteReader& in) { return pickProcessFrames(in, 0); }, "a frame count");
}

// One input event as the fuzz input describes it.
struct SentEvent {
    enum Kind : int { kValue = 0, kGesture = 1, kForeignValue = 2 };
    int kind;
    std::uint32_t time;
    clap_id id;
    double value;  // 0 for a gesture

    // Equal fields, the value bit for bit.
    bool operator==(const SentEvent& other) const {
        return kind == other.kind && time == other.time && id == other.id &&
               sameDecodedValue(value, other.value);
    }
};

// An event: mostly a value event, now and then a gesture or a value in
// another event space; any time, a parameter id and value as picked.
inline SentEvent pickEvent(ByteReader& in) {
    const int kind = in.byte() % 4 == 3 ? 1 + in.byte() % 2 : SentEvent::kValue;
    const std::uint32_t time = in.u16();
    const clap_id id = pickParameterId(in);
    const double value = kind == SentEvent::kGesture ? 0.0 : pickParameterValue(in);
    return {kind, time, id, value};
}

// A value event (id below 5, time below 65536) as pickEvent reads it back.
inline void encodeValueEvent(ByteWriter& w, clap_id id, std::uint32_t time, float value) {
    ByteWriter encoded;
    encoded.byte(0).u16(static_cast<std::uint16_t>(time));
    encodeParameterId(encoded, id);
    encodeParameterValue(encoded, value);
    appendChecked(w, encoded, SentEvent{SentEvent::kValue, time, id, double(value)}, pickEvent, "a value event");
}

}  // namespace fuzzing::clap_target
