// The numbers a host of a format with 32-bit parameter ids and double values
// (VST3, CLAP) hands over, as the fuzz input picks them, each with the
// encoder seed writers use next to its decoder.
#pragma once

#include <cstdint>
#include <vector>

#include "byte_reader.h"
#include "fuzz_values.h"
#include "round_trip.h"
#include "settings_chunk_model.h"

namespace fuzzing {

// A parameter id: mostly the three and two beyond, sometimes any.
inline std::uint32_t pickParameterId(ByteReader& in) {
    const std::uint8_t selector = in.byte();
    return selector < 200 ? std::uint32_t(selector % 5) : in.u32();
}

// id below 5 as pickParameterId reads it back.
inline void encodeParameterId(ByteWriter& w, std::uint32_t id) {
    ByteWriter encoded;
    encoded.byte(static_cast<std::uint8_t>(id));
    appendChecked(w, encoded, id, pickParameterId, "a parameter id");
}

// A parameter value: a float as pickFloat gives, or any double.
inline double pickParameterValue(ByteReader& in) {
    const std::uint8_t selector = in.byte();
    return selector < 200 ? double(pickFloat(in)) : in.doubleBits();
}

// A float value as pickParameterValue reads it back.
inline void encodeParameterValue(ByteWriter& w, float value) {
    ByteWriter encoded;
    encodeFloat(encoded.byte(0), value);
    appendChecked(w, encoded, double(value), pickParameterValue, "a parameter value");
}

// A sample rate handed over as a double (VST3 setupProcessing, CLAP
// activate): a rate as pickSampleRate gives, or any double.
inline double pickDoubleRate(ByteReader& in) {
    const std::uint8_t selector = in.byte();
    return selector < 224 ? double(pickSampleRate(in)) : in.doubleBits();
}

// A float rate as pickDoubleRate reads it back.
inline void encodeDoubleRate(ByteWriter& w, float rate) {
    ByteWriter encoded;
    encodeSampleRate(encoded.byte(0), rate);
    appendChecked(w, encoded, double(rate), pickDoubleRate, "a sample rate");
}

// The bytes of a state handed back: with bit 6 of flags a chunk of three
// values and up to two bytes more, otherwise up to 25 bytes of any kind.
inline std::vector<unsigned char> pickStateBytes(ByteReader& in, std::uint8_t flags) {
    std::vector<unsigned char> bytes;
    if (flags & 0x40) {
        bytes = model::chunkOf({pickFloat(in), pickFloat(in), pickFloat(in)});
        for (int extra = in.byte() % 3; extra > 0; --extra) bytes.push_back(in.byte());
    } else {
        for (int length = in.byte() % 26; length > 0; --length) bytes.push_back(in.byte());
    }
    return bytes;
}

// Three values as pickStateBytes reads them back under flags with bit 6 set.
inline void encodeStateValues(ByteWriter& w, float a, float b, float c) {
    for (float v : {a, b, c}) encodeFloat(w, v);
    w.byte(0);  // no bytes more
}

}  // namespace fuzzing
