/*
 * Turns bytes of the fuzz input into floats, rates, samples, indices, request numbers and value
 * arguments, and builds the bytes that give chosen ones. A pick reads one selector, whose range or
 * remainder decides the form, then the operand bytes that form needs. Each encoder fills a
 * separate writer, and appendChecked runs it through the matching pick before the bytes join a
 * seed. Thresholds, remainders and table order are thus the input format: changing one changes
 * what saved inputs mean.
 */
#include "fuzz_values.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <limits>

#include "round_trip.h"

namespace fuzzing {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// Edge values first; the selector's low bits index this table.
const float kEdgeFloats[] = {
    0.0f, -0.0f, 0.5f, 1.0f, std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN(),
    kInf, -kInf, -0.25f, 1.5f, 1e30f, -1e30f, FLT_MAX, FLT_TRUE_MIN, FLT_MIN, 12345678.0f,
    std::bit_cast<float>(0x7FA00000u),  // signalling NaN
    std::bit_cast<float>(0x7FC00001u),  // quiet NaN with a payload
    -FLT_TRUE_MIN, 0.999999f, 1.0000001f, -1.0f, 2.0f, 1e-30f,
};

// The rates up to 96 kHz come first: they are also the recovery rates below.
constexpr float kOrdinaryRates[] = {8000.0f, 11025.0f, 22050.0f, 44100.0f, 48000.0f, 88200.0f, 96000.0f, 192000.0f};

// Rates around the edges of the design: below and at 8200 / 0.45, tiny and huge.
const float kEdgeRates[] = {0.0f, -0.0f, -44100.0f, -1.0f, 1.0f, 18222.0f, 18222.223f, 18223.0f,
                               1e-30f, 1e10f, 1e30f, FLT_MAX, FLT_TRUE_MIN, kInf, -kInf,
                               std::numeric_limits<float>::quiet_NaN(), 400.0f, 100.0f};

constexpr double kDoubleInf = std::numeric_limits<double>::infinity();

// Seeds name entries by position, and the read-back check looks them up in this same table, so a
// reorder passes the check yet gives existing seeds other samples.
const double kEdgeSamples[] = {
    0.0, -0.0, std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN(),
    kDoubleInf, -kDoubleInf, 1.18e-23, -1.18e-23, 1.17e-23, 1e-300, DBL_TRUE_MIN, DBL_MIN,
    FLT_TRUE_MIN, FLT_MIN, 1e300, -1e300, DBL_MAX, FLT_MAX, 1.0, -1.0, 1.5663, 1.5707963267948966, 0.99999, 1e20,
};

template <typename T, std::size_t N>
T fromTable(const T (&table)[N], std::uint8_t selector) {
    // The remainder keeps every selector in range, so entries repeat: with 24 edge floats,
    // selector 30 gives entry 6, infinity.
    return table[selector % N];
}

}  // namespace

float pickFloat(ByteReader& in) {
    const std::uint8_t selector = in.byte();
    if (selector < 128) return fromTable(kEdgeFloats, selector);
    // A second byte gives 256 steps; the next form spends two bytes for 65536. Both reach 0 and 1
    // exactly.
    if (selector < 192) return unitFromByte(in.byte());
    if (selector < 224) return static_cast<float>(in.u16()) / 65535.0f;
    return in.floatBits();
}

float pickSampleRate(ByteReader& in) {
    const std::uint8_t selector = in.byte();
    if (selector < 96) return fromTable(kOrdinaryRates, selector);
    // Selectors here start at 96, not 0, so with 18 entries the first one, 96, lands on entry 6.
    // The 96 selectors still reach the whole table.
    if (selector < 192) return fromTable(kEdgeRates, selector);
    // Whole rates from 0 to 399999 Hz.
    if (selector < 224) return static_cast<float>(in.u32() % 400000u);
    return in.floatBits();
}

// The ordinary rates up to 96 kHz: there the slowest design (200 Hz) settles
// from any state the block start keeps within the 4096 frames the recovery
// check allows.
constexpr std::size_t kRecoveryRateCount = 7;
// Stops the build if a rate is inserted or moved so that the first seven no longer end at 96 kHz.
static_assert(kOrdinaryRates[kRecoveryRateCount - 1] == 96000.0f && kOrdinaryRates[kRecoveryRateCount] > 96000.0f);

float pickOrdinaryRate(ByteReader& in) { return kOrdinaryRates[in.byte() % kRecoveryRateCount]; }

double pickSample(ByteReader& in, bool doublePath) {
    const std::uint8_t selector = in.byte();
    if (selector < 128) return fromTable(kEdgeSamples, selector);
    if (selector < 224) return (static_cast<double>(in.u16()) - 32768.0) / 16384.0;  // within [-2, 2)
    // The 32-bit path reads four bytes and widens them, the 64-bit path eight, so doublePath also
    // decides where the next pick starts.
    return doublePath ? in.doubleBits() : static_cast<double>(in.floatBits());
}

vst::int32 pickIndex(ByteReader& in) {
    const std::uint8_t selector = in.byte();
    // Remainders 0 to 5 become -1 to 4; selector 7 gives 0.
    if (selector < 224) return static_cast<vst::int32>(selector % 6) - 1;
    return static_cast<vst::int32>(in.u32());
}

vst::int32 pickOpcode(ByteReader& in) {
    const std::uint8_t selector = in.byte();
    // 246 is three times 82, so each number from -1 to 80 has exactly three selectors.
    if (selector < 246) return static_cast<vst::int32>(selector % 82) - 1;
    return static_cast<vst::int32>(in.u32());
}

vst::intptr pickValue(ByteReader& in) {
    const std::uint8_t selector = in.byte();
    switch (selector % 6) {
        case 0:
            return 0;
        case 1:
            // The signed cast comes first so that byte 0xFB means -5, not 251.
            return static_cast<vst::intptr>(static_cast<std::int8_t>(in.byte()));
        case 2:
            return 12;
        case 3:
            return static_cast<vst::intptr>(static_cast<std::int32_t>(in.u32()));
        case 4:
            return static_cast<vst::intptr>(in.u64());
        default:
            return static_cast<vst::intptr>(in.u16());
    }
}

namespace {

// Selectors of the picks' forms.
constexpr std::uint8_t kRawBits = 255;
constexpr std::uint8_t kPlainLevel = 128;
// Above the small-number ranges of both pickIndex (below 224) and pickOpcode (below 246), so one
// selector serves both.
constexpr std::uint8_t kFullIndex = 255;

}  // namespace

void encodeFloat(ByteWriter& w, float value) {
    ByteWriter encoded;
    encoded.byte(kRawBits).floatBits(value);
    appendChecked(w, encoded, value, pickFloat, "a raw float");
}

void encodeEdgeFloat(ByteWriter& w, std::uint8_t entry) {
    ByteWriter encoded;
    // The entry is itself the selector: from 128 up it would choose another form, and the check
    // would end the seed writer.
    encoded.byte(entry);
    appendChecked(w, encoded, fromTable(kEdgeFloats, entry), pickFloat, "an edge float");
}

void encodeSampleRate(ByteWriter& w, float rate) {
    ByteWriter encoded;
    encoded.byte(kRawBits).floatBits(rate);
    appendChecked(w, encoded, rate, pickSampleRate, "a raw rate");
}

void encodeOrdinaryRate(ByteWriter& w, std::uint8_t entry) {
    ByteWriter encoded;
    encoded.byte(entry);
    appendChecked(w, encoded, kOrdinaryRates[entry % kRecoveryRateCount], pickOrdinaryRate, "an ordinary rate");
}

void encodeLevel(ByteWriter& w, double level, bool doublePath) {
    ByteWriter encoded;
    // Inverts pickSample's scaling: 0.5 becomes 40960, and (40960 - 32768) / 16384 is 0.5 again. A
    // level between steps is truncated and fails the check.
    encoded.byte(kPlainLevel).u16(static_cast<std::uint16_t>(level * 16384.0 + 32768.0));
    appendChecked(w, encoded, level, [doublePath](ByteReader& in) { return pickSample(in, doublePath); }, "a level");
}

void encodeEdgeSample(ByteWriter& w, std::uint8_t entry, bool doublePath) {
    ByteWriter encoded;
    encoded.byte(entry);
    appendChecked(w, encoded, fromTable(kEdgeSamples, entry),
                  [doublePath](ByteReader& in) { return pickSample(in, doublePath); }, "an edge sample");
}

namespace {

// -1 to highest as its own byte (plus one), anything else in full.
ByteWriter smallOrFull(vst::int32 number, vst::int32 highest) {
    // highest must be the top of the pick's small range, 4 or 80, or the byte would wrap to
    // another number there.
    ByteWriter encoded;
    if (number >= -1 && number <= highest) {
        encoded.byte(static_cast<std::uint8_t>(number + 1));
    } else {
        encoded.byte(kFullIndex).u32(static_cast<std::uint32_t>(number));
    }
    return encoded;
}

}  // namespace

void encodeIndex(ByteWriter& w, vst::int32 index) {
    appendChecked(w, smallOrFull(index, 4), index, pickIndex, "an index");
}

void encodeOpcode(ByteWriter& w, vst::int32 opcode) {
    appendChecked(w, smallOrFull(opcode, 80), opcode, pickOpcode, "a request number");
}

void encodeValue(ByteWriter& w, vst::intptr value) {
    ByteWriter encoded;
    if (value == 0) {
        encoded.byte(0);
    } else if (value >= -128 && value <= 127) {
        // 12 takes this form too, though pickValue has a selector for it alone.
        encoded.byte(1).byte(static_cast<std::uint8_t>(value));
    } else if (value >= INT32_MIN && value <= INT32_MAX) {
        // pickValue sign-extends these 32 bits, so negative values survive the unsigned cast.
        encoded.byte(3).u32(static_cast<std::uint32_t>(value));
    } else {
        encoded.byte(4).unsignedValue(static_cast<std::uint64_t>(value));
    }
    appendChecked(w, encoded, value, pickValue, "a value argument");
}

}  // namespace fuzzing
