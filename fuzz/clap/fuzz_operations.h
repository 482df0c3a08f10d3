// The operations a CLAP fuzz input is made of. Each starts with one byte:
// the low five bits name the operation, the top bit the instance (0 or 1).
// An operation on an instance that does not exist first creates it, reading
// the arguments of kClapCreate.
#pragma once

#include <cstdint>
#include <utility>

#include <clap/id.h>

#include "byte_reader.h"
#include "fuzz_values.h"
#include "host_value_picks.h"
#include "round_trip.h"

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

using ClapOperationByte = OperationByte<ClapOperationKind, kClapOperationKinds, kClapInstances, 0x1F, 7>;
using ClapOperation = ClapOperationByte::Operation;
inline constexpr auto decodeClapOperation = ClapOperationByte::decode;
inline constexpr auto encodeClapOperation = ClapOperationByte::encode;
static_assert(everyOperationReadsBack<ClapOperationByte>(),
              "an operation byte no longer reads back as the seeds write it");

// Longest buffers the host hands over, in frames.
inline constexpr std::uint32_t kLongestBlock = 4096;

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

}  // namespace fuzzing
