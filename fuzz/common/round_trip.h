// Seed writers encode each value with the encoder next to its decoder, and
// every encoding is read back here by that decoder before it joins a seed:
// a change of the input grammar stops the seed writer, and so the build
// that runs it, instead of leaving seeds that now mean something else.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

#include "byte_reader.h"
#include "same_bits.h"

namespace fuzzing {

// Equal values; floating-point ones bit for bit (NaN payloads included).
template <typename T>
bool sameDecodedValue(const T& a, const T& b) {
    if constexpr (std::is_floating_point_v<T>) {
        return model::sameBits(a, b);
    } else {
        return a == b;
    }
}

// Appends encoded to w once decode, given exactly those bytes, reads all of
// them and no more and gives value; otherwise the seed writer exits with 3.
template <typename T, typename Decode>
void appendChecked(ByteWriter& w, const ByteWriter& encoded, const T& value, Decode decode, const char* what) {
    ByteReader in(encoded.bytes().data(), encoded.bytes().size());
    const T back = decode(in);
    if (!sameDecodedValue(back, value) || !in.empty() || in.overran()) {
        std::fprintf(stderr, "the encoding of %s does not read back as written: the input grammar changed\n",
                     what);
        std::exit(3);
    }
    w.append(encoded);
}

// The byte that starts an operation: the kind in the bits kindMask keeps
// (modulo kinds), the instance in those from instanceShift up (modulo
// instances).
template <typename Kind, int kinds, int instances, std::uint8_t kindMask, int instanceShift>
struct OperationByte {
    struct Operation {
        Kind kind;
        int instance;
    };
    using KindType = Kind;
    static constexpr int kKinds = kinds;
    static constexpr int kInstances = instances;

    static constexpr Operation decode(std::uint8_t byte) {
        return {static_cast<Kind>((byte & kindMask) % kinds), (byte >> instanceShift) % instances};
    }
    // The byte that starts operation kind on instance.
    static constexpr std::uint8_t encode(Kind kind, int instance) {
        return static_cast<std::uint8_t>((instance << instanceShift) | kind);
    }
};

// Whether every operation kind on every instance reads back from the byte
// Code::encode makes for it; asserted by the operation loop and the seeds.
template <typename Code>
constexpr bool everyOperationReadsBack() {
    for (int instance = 0; instance < Code::kInstances; ++instance) {
        for (int kind = 0; kind < Code::kKinds; ++kind) {
            const auto back = Code::decode(Code::encode(static_cast<typename Code::KindType>(kind), instance));
            if (back.kind != kind || back.instance != instance) return false;
        }
    }
    return true;
}

}  // namespace fuzzing
