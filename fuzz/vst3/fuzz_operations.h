// The operations a VST3 fuzz input is made of. Each starts with one byte:
// the low five bits name the operation, the top bit the instance (0 or 1).
// An operation on an instance that is not open first opens it, reading the
// arguments of kCreate (operation_loop.h).
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "audio_processor.h"
#include "byte_reader.h"
#include "fuzz_values.h"
#include "host_value_picks.h"
#include "parameter_changes.h"
#include "round_trip.h"
#include "stereo_block.h"

namespace fuzzing::vst3_target {

// Bounds the run time of one input.
inline constexpr int kMaxOperations = 384;

enum OperationKind : std::uint8_t {
    kCreate = 0,         // seed u32
    kQuery = 1,          // role byte, identifier (see pickIdentifier)
    kSetParameter = 2,   // id, value
    kValueText = 3,      // getParamStringByValue: id, value
    kTextValue = 4,      // getParamValueByString: id, length, characters
    kLoadState = 5,      // setState, setComponentState: target byte, flags byte, length byte, bytes
    kSaveState = 6,      // getState: target byte, flags byte
    kSetup = 7,          // rate, block, sample size
    kActivate = 8,       // flags byte
    kProcess = 9,        // width, frames, layout, changes, audio
    kBuses = 10,         // call byte, arguments
    kFactory = 11,       // class selector, identifier
    kParameterInfo = 12, // index
    kDestroy = 13,       // release
    kOperationKinds = 14,
};

// The byte that starts an operation, as above.
using OperationCode = OperationByte<OperationKind, kOperationKinds, 2, 0x1F, 7>;

// setupProcessing's largest block: an edge, 1 to 8192, or any.
inline vst3::int32 pickMaxBlock(ByteReader& in) {
    static const vst3::int32 kBlocks[] = {0, -1, 1, 2, 7, 64, 512, 4096};
    const std::uint8_t selector = in.byte();
    return selector < 64    ? kBlocks[selector % 8]
           : selector < 192 ? vst3::int32(in.u16() % 8192) + 1
                            : vst3::int32(in.u32());
}

// block (1 to 8192) as pickMaxBlock reads it back.
inline void encodeMaxBlock(ByteWriter& w, vst3::int32 block) {
    ByteWriter encoded;
    encoded.byte(64).u16(static_cast<std::uint16_t>(block - 1));
    appendChecked(w, encoded, block, pickMaxBlock, "a largest block");
}

// setupProcessing's sample size: mostly 32 or 64 bits, sometimes any.
inline vst3::int32 pickSampleSize(ByteReader& in) {
    const std::uint8_t selector = in.byte();
    return selector < 120 ? vst3::kSample32 : selector < 240 ? vst3::kSample64 : vst3::int32(in.u32());
}

inline void encodeSampleSize(ByteWriter& w, bool doublePath) {
    ByteWriter encoded;
    encoded.byte(doublePath ? 120 : 0);
    appendChecked(w, encoded, doublePath ? vst3::int32(vst3::kSample64) : vst3::int32(vst3::kSample32),
                  pickSampleSize, "a sample size");
}

// The frame count a process call claims: up to kLongestBlock, up to 16,
// none, negative, just past the set-up's largest block (maxBlock), or any;
// at most the largest int32.
inline std::int64_t pickProcessFrames(ByteReader& in, vst3::int32 maxBlock) {
    const std::uint8_t selector = in.byte();
    std::int64_t frames;
    if (selector < 112) frames = 1 + in.u16() % kLongestBlock;
    else if (selector < 144) frames = 1 + in.byte() % 16;
    else if (selector < 168) frames = 0;
    else if (selector < 192)
        frames = in.byte() == 0 ? std::numeric_limits<vst3::int32>::min() : -1 - std::int64_t(in.byte());
    else if (selector < 224) frames = std::int64_t(maxBlock) + 1 + in.byte();
    else frames = vst3::int32(in.u32());
    return std::min<std::int64_t>(frames, std::numeric_limits<vst3::int32>::max());
}

// frames (1 to kLongestBlock, 0, -1 to -256, or the least int32) as
// pickProcessFrames reads it back.
inline void encodeProcessFrames(ByteWriter& w, vst3::int32 frames) {
    ByteWriter encoded;
    if (frames > 0) {
        encoded.byte(0).u16(static_cast<std::uint16_t>(frames - 1));
    } else if (frames == 0) {
        encoded.byte(150);
    } else if (frames == std::numeric_limits<vst3::int32>::min()) {
        encoded.byte(170).byte(0);
    } else {
        encoded.byte(170).byte(1).byte(static_cast<std::uint8_t>(-1 - frames));
    }
    appendChecked(w, encoded, std::int64_t(frames),
                  [](ByteReader& in) { return pickProcessFrames(in, std::numeric_limits<vst3::int32>::max()); },
                  "a frame count");
}

}  // namespace fuzzing::vst3_target
