// How the fuzz input picks numbers: each pick is a selector byte that names
// either a value from a table of the cases that matter (NaN, infinities,
// subnormals, huge, zero of both signs, the usual values) or raw bits read
// from the input.
#pragma once

#include <cstdint>

#include "aeffect.h"
#include "byte_reader.h"

namespace fuzzing {

// A float for a parameter value or a sample rate: an edge value, raw or in [0, 1].
float pickFloat(ByteReader& in);
// A sample rate: an ordinary rate, or any float as pickFloat gives.
float pickSampleRate(ByteReader& in);
// One of the ordinary rates up to 96 kHz, for the recovery check.
float pickOrdinaryRate(ByteReader& in);
// An audio sample of either width: an edge value, raw bits or a plain level.
double pickSample(ByteReader& in, bool doublePath);
// A parameter index: mostly -1 to 4, sometimes any 32-bit value.
vst::int32 pickIndex(ByteReader& in);
// A request number: -1 to 80 mostly, sometimes any 32-bit value.
vst::int32 pickOpcode(ByteReader& in);
// The dispatcher's value argument: 0, small, a byte count, or raw bits.
vst::intptr pickValue(ByteReader& in);

// A value in [0, 1] from one byte: 0, 1/255, ..., 1.
inline float unitFromByte(std::uint8_t b) { return static_cast<float>(b) / 255.0f; }

// The encodings seed writers use, each read back by the pick above it
// (round_trip.h) before it joins a seed.
// Any float as raw bits, for pickFloat.
void encodeFloat(ByteWriter& w, float value);
// The edge value of pickFloat's table at entry.
void encodeEdgeFloat(ByteWriter& w, std::uint8_t entry);
// Any float rate as raw bits, for pickSampleRate.
void encodeSampleRate(ByteWriter& w, float rate);
// The ordinary rate at entry (0 to 6: 8 kHz to 96 kHz), for pickOrdinaryRate.
void encodeOrdinaryRate(ByteWriter& w, std::uint8_t entry);
// A plain level (a multiple of 1/16384 in [-2, 2)), for pickSample.
void encodeLevel(ByteWriter& w, double level, bool doublePath);
// The edge sample of pickSample's table at entry.
void encodeEdgeSample(ByteWriter& w, std::uint8_t entry, bool doublePath);
// Any index, for pickIndex.
void encodeIndex(ByteWriter& w, vst::int32 index);
// Any request number, for pickOpcode.
void encodeOpcode(ByteWriter& w, vst::int32 opcode);
// Any value argument, for pickValue.
void encodeValue(ByteWriter& w, vst::intptr value);

}  // namespace fuzzing
