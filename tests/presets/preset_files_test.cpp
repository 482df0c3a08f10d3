// The preset layouts against files built byte by byte from the formats'
// published descriptions, and the round trips the tool relies on.
#include "preset_files.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "byte_fixture.h"

namespace {

using presettest::Fixture;
using render::presets::Bytes;
using render::presets::PresetFormatError;
using render::presets::Vst2Program;
using render::presets::Vst3Preset;

// These tests compare it only as bytes. Its length of 12 is built into several sizes and offsets
// below, so a change of length has to reach them too.
const Bytes kChunk = {0x00, 0x00, 0x00, 0x3f, 0xcd, 0xcc, 0x4c, 0x3f, 0x00, 0x00, 0x80, 0x3e};
constexpr std::uint32_t kTnlc = 0x746e6c63;  // 'tnlc'

// A .fxp of the chunk form: "Bright", 12 chunk bytes.
Bytes chunkProgramFile() {
    Fixture f;
    // The size field leaves out itself and the four bytes before it: a 56-byte header, a 4-byte
    // chunk length and 12 chunk bytes make 72, so it holds 64.
    f.text("CcnK").be32(56 + 4 + 12 - 8).text("FPCh").be32(1).be32(kTnlc).be32(1000).be32(3);
    // The name field is 28 bytes, six letters and 22 zeros here, which puts the chunk length at
    // offset 56 and the chunk at 60.
    f.text("Bright").zeros(22).be32(12).raw(kChunk);
    return f.bytes;
}

// A .fxp of the parameter form: three values.
Bytes parameterProgramFile() {
    Fixture f;
    f.text("CcnK").be32(56 + 12 - 8).text("FxCk").be32(1).be32(kTnlc).be32(1000).be32(3);
    f.text("Warm").zeros(24);
    // Each value goes out as its bit pattern in big-endian order, unlike the chunk, whose bytes
    // are copied as they are.
    for (float v : {0.5f, 0.25f, 0.75f}) f.be32(std::bit_cast<std::uint32_t>(v));
    return f.bytes;
}

// Eight 4-byte fields and 124 zeros make 156 bytes. `restSize` is the whole file's size less 8, so
// the caller has to count what it appends. The id starts at byte 16 and the program count of 1 at
// byte 24.
Bytes bankHeader(const char* kind, std::uint32_t restSize) {
    Fixture f;
    f.text("CcnK").be32(restSize).text(kind).be32(2).be32(kTnlc).be32(1000).be32(1).be32(0).zeros(124);
    return f.bytes;
}

TEST(PresetFiles, ProgramFixturesOfBothForms) {
    const Vst2Program chunk = render::presets::decodeProgram(chunkProgramFile());
    EXPECT_TRUE(chunk.chunkForm);
    EXPECT_EQ(chunk.uniqueId, std::int32_t(kTnlc));
    EXPECT_EQ(chunk.pluginVersion, 1000);
    EXPECT_EQ(chunk.name, "Bright");
    EXPECT_EQ(chunk.chunk, kChunk);

    const Vst2Program values = render::presets::decodeProgram(parameterProgramFile());
    EXPECT_FALSE(values.chunkForm);
    EXPECT_EQ(values.name, "Warm");
    EXPECT_EQ(values.parameters, (std::vector<float>{0.5f, 0.25f, 0.75f}));
}

TEST(PresetFiles, EncodedProgramsAreTheFixturesByteForByte) {
    Vst2Program chunk{std::int32_t(kTnlc), 1000, "Bright", true, kChunk, {}};
    chunk.parameters.resize(3);  // the count field holds the number of parameters
    EXPECT_EQ(render::presets::encodeProgram(chunk), chunkProgramFile());
    const Vst2Program values{std::int32_t(kTnlc), 1000, "Warm", false, {}, {0.5f, 0.25f, 0.75f}};
    EXPECT_EQ(render::presets::encodeProgram(values), parameterProgramFile());
}

TEST(PresetFiles, BankFixturesGiveTheirFirstProgram) {
    Fixture chunkBank;
    chunkBank.raw(bankHeader("FBCh", 156 + 4 + 12 - 8)).be32(12).raw(kChunk);
    const Vst2Program fromChunk = render::presets::decodeBank(chunkBank.bytes);
    EXPECT_TRUE(fromChunk.chunkForm);
    EXPECT_EQ(fromChunk.uniqueId, std::int32_t(kTnlc));
    EXPECT_EQ(fromChunk.chunk, kChunk);
    EXPECT_EQ(render::presets::encodeBank(fromChunk), chunkBank.bytes);

    const Bytes program = parameterProgramFile();
    Fixture programBank;
    // The nested program is a complete .fxp with its own header, so the bank holds 156 + 68 = 224
    // bytes and its size field 216.
    programBank.raw(bankHeader("FxBk", std::uint32_t(156 + program.size() - 8))).raw(program);
    // A second program after the first is ignored.
    Fixture twoPrograms = programBank;
    // The bank header is left as it was, still counting one program and a size that ends after the
    // first, so the extra program is plain trailing data.
    twoPrograms.raw(chunkProgramFile());
    for (const Bytes& file : {programBank.bytes, twoPrograms.bytes}) {
        const Vst2Program first = render::presets::decodeBank(file);
        EXPECT_FALSE(first.chunkForm);
        EXPECT_EQ(first.name, "Warm");
        EXPECT_EQ(first.parameters, (std::vector<float>{0.5f, 0.25f, 0.75f}));
    }
    EXPECT_EQ(render::presets::encodeBank(render::presets::decodeBank(programBank.bytes)), programBank.bytes);

    // The bank's own id names the plug-in, whatever its program says.
    Fixture otherProgram;
    const Bytes foreign = [] {
        Bytes bytes = parameterProgramFile();
        // Bytes 16 to 19 are the program's own id field; the bank header around it keeps kTnlc, so
        // the result shows which of the two was read.
        bytes[16] = 'a', bytes[17] = 'b', bytes[18] = 'c', bytes[19] = 'd';
        return bytes;
    }();
    otherProgram.raw(bankHeader("FxBk", std::uint32_t(156 + foreign.size() - 8))).raw(foreign);
    EXPECT_EQ(render::presets::decodeBank(otherProgram.bytes).uniqueId, std::int32_t(kTnlc));
}

TEST(PresetFiles, LongProgramNamesAreCutToTheField) {
    const Vst2Program program{1, 1, std::string(40, 'n'), true, kChunk, {}};
    const Bytes file = render::presets::encodeProgram(program);
    // The name field starts at 28 and its last byte, 55, has to stay zero as terminator, which
    // leaves 27 bytes for the text.
    EXPECT_EQ(file[28 + 27], 0);
    EXPECT_EQ(render::presets::decodeProgram(file).name, std::string(27, 'n'));

    // A cut falls between UTF-8 characters, never inside one.
    const struct {
        // Lengths are in bytes against the limit of 27: 26 + 2 and 25 + 4 overrun and lose the
        // whole last character, 24 + 3 + 3 keeps the first of its two, and 25 + 2 = 27 loses
        // nothing.
        std::string name, kept;
    } cases[] = {
        {std::string(26, 'n') + "\xc3\xa9", std::string(26, 'n')},                           // é across the end
        {std::string(25, 'n') + "\xf0\x9f\x8e\xb5", std::string(25, 'n')},                // a 4-byte character
        {std::string(24, 'n') + "\xe6\x97\xa5\xe6\x9c\xac", std::string(24, 'n') + "\xe6\x97\xa5"},  // 日 kept
        {std::string(25, 'n') + "\xc3\xa9", std::string(25, 'n') + "\xc3\xa9"},             // fits exactly
    };
    for (const auto& c : cases) {
        const Bytes cut = render::presets::encodeProgram({1, 1, c.name, true, kChunk, {}});
        EXPECT_EQ(render::presets::decodeProgram(cut).name, c.kept) << c.name;
    }
}

// A .vstpreset as hosts lay it out: header, Comp, Cont, then the list.
Bytes vst3File(const std::string& classId, bool withController) {
    const Bytes controller = {1, 2, 3};
    // The header is 4 + 4 + 32 + 8 = 48 bytes, so the list starts at 60, or at 63 with the three
    // controller bytes.
    const std::uint64_t listAt = 48 + kChunk.size() + (withController ? controller.size() : 0);
    Fixture f;
    f.text("VST3").le32(1).text(classId).le64(listAt).raw(kChunk);
    if (withController) f.raw(controller);
    f.text("List").le32(withController ? 2 : 1).text("Comp").le64(48).le64(kChunk.size());
    if (withController) f.text("Cont").le64(48 + kChunk.size()).le64(controller.size());
    return f.bytes;
}

const std::string kClassId = "0123456789ABCDEF0123456789ABCDEF";

TEST(PresetFiles, Vst3FixtureAndRoundTrip) {
    for (bool withController : {false, true}) {
        const Bytes file = vst3File(kClassId, withController);
        const Vst3Preset preset = render::presets::decodeVst3Preset(file);
        EXPECT_EQ(preset.classId, kClassId);
        EXPECT_EQ(preset.componentState, kChunk);
        EXPECT_EQ(preset.controllerState.has_value(), withController);
        // Byte equality also pins the encoder's layout: component state first, controller state
        // straight after it, the list last, and no Cont entry when there is no controller state.
        EXPECT_EQ(render::presets::encodeVst3Preset(preset), file);
    }
    // Lower-case identifiers read as upper case, and are written upper case.
    std::string lower = kClassId;
    for (char& c : lower) c = char(std::tolower(c));
    EXPECT_EQ(render::presets::decodeVst3Preset(vst3File(lower, false)).classId, kClassId);
    EXPECT_EQ(render::presets::encodeVst3Preset({lower, kChunk, {}}), vst3File(kClassId, false));
}

TEST(PresetFiles, DamagedFilesAreRefused) {
    auto cut = [](Bytes b, std::size_t n) {
        b.resize(n);
        return b;
    };
    auto poke = [](Bytes b, std::size_t at, unsigned char v) {
        b[at] = v;
        return b;
    };
    struct Case {
        const char* what;
        Bytes file;
        int kind;  // 0 program, 1 bank, 2 vst3
    };
    const Bytes program = chunkProgramFile();
    Fixture bank;
    bank.raw(bankHeader("FBCh", 156 + 4 + 12 - 8)).be32(12).raw(kChunk);
    Fixture emptyBank;
    emptyBank.raw(bankHeader("FxBk", 156 - 8));
    // The count is big-endian at 24 to 27 and was 1, so clearing its low byte makes it zero.
    emptyBank.bytes[27] = 0;  // zero programs
    const Bytes vst3 = vst3File(kClassId, true);
    // In the program, 0xff at 56 sets the sign bit of the chunk length, and a cut at 60 leaves one
    // parameter of three. In the VST3 file the list starts at 63, its count at 67 and the Comp
    // entry at 71; 47 and 82 are the top bytes of little-endian 64-bit offsets, so 0x7f there
    // makes them huge.
    const std::vector<Case> cases = {
        {"empty program", {}, 0},
        {"no CcnK", poke(program, 0, 'X'), 0},
        {"a bank read as a program", bank.bytes, 0},
        {"program chunk cut short", cut(program, program.size() - 1), 0},
        {"program chunk size negative", poke(program, 56, 0xff), 0},
        {"parameters cut short", cut(parameterProgramFile(), 60), 0},
        {"a program read as a bank", program, 1},
        {"bank chunk cut short", cut(bank.bytes, bank.bytes.size() - 1), 1},
        {"bank of no programs", emptyBank.bytes, 1},
        {"header only", cut(vst3, 40), 2},
        {"not VST3", poke(vst3, 0, 'X'), 2},
        {"class id not hex", poke(vst3, 9, 'G'), 2},
        {"list offset past the end", poke(vst3, 47, 0x7f), 2},
        {"list count past the end", poke(vst3, 48 + 15 + 4, 9), 2},
        {"chunk past the end", poke(vst3, 48 + 15 + 8 + 4 + 7, 0x7f), 2},
        {"no Comp entry", poke(vst3, 48 + 15 + 8, 'X'), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto decode = [&] {
            if (c.kind == 0) {
                render::presets::decodeProgram(c.file);
            } else if (c.kind == 1) {
                render::presets::decodeBank(c.file);
            } else {
                render::presets::decodeVst3Preset(c.file);
            }
        };
        // The type matters: a std::length_error or std::bad_alloc raised by a damaged size would
        // fail the test just as no exception would.
        EXPECT_THROW(decode(), PresetFormatError);
    }
}

}  // namespace
