// Preset files hosts save (.fxp, .fxb, .vstpreset) read and written by the
// tool through the VST 2.4, VST3 and CLAP builds, LV2 presets applied by label or
// URI, any parameter set with --param, and the factory presets the build
// writes for every format.
#include <algorithm>
#include <bit>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "byte_fixture.h"
#include "factory_presets.h"
#include "settings_chunk_model.h"
#include "sound_fixture.h"

namespace rendertest {
namespace {

using presettest::Bytes;
using presettest::Fixture;

// Stored big-endian, as .fxp and .fxb files store their numbers, this reads as the text "tnlc",
// which the round trip test looks for at offset 16.
constexpr std::uint32_t kTnlc = 0x746e6c63;  // Tonnerell3's VST 2.4 unique id, 'tnlc'
// The 32 hex digits fill bytes 8 to 39 of a .vstpreset header as text. The upper-case form is what
// the tool writes and quotes in messages; the fixtures also load a lower-case one.
const std::string kClassId = "B9871FFE4BFF4B8CA19B5AF299C8D62D";  // its VST3 processor class

// nameOf uses these values as array indices, so a new build needs its name at the same place there
// as well as a case in pluginOf.
enum class Build { Vst2, Vst3, Clap, Lv2 };

std::string pluginOf(Build build) {
    // There is no default, so that a compiler can warn of an enumerator left out. Lv2 breaks out
    // to the return below, which also gives the function a result on every path.
    switch (build) {
        case Build::Vst2:
            return pluginPath();
        case Build::Vst3:
            return vst3BundlePath();
        case Build::Clap:
            return RENDER_CLAP_MODULE_PATH;
        case Build::Lv2:
            break;
    }
    return lv2BundlePath();
}

const char* nameOf(Build build) {
    constexpr const char* kNames[] = {"VST 2.4", "VST3", "CLAP", "LV2"};
    return kNames[static_cast<int>(build)];
}

// Built from an iterator range, so zero bytes inside a chunk are kept; a constructor taking a C
// string would stop at the first one.
std::string text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }
// The expected chunk in the type chunkAfter returns. Comparing the two compares every bit of the
// three floats, with no tolerance.
std::string chunkText(std::initializer_list<float> values) { return text(model::chunkOf(values)); }

class PresetTest : public SoundFolder {
protected:
    // The plug-in's chunk after the arguments were applied, through --save-chunk.
    std::string chunkAfter(Build build, std::vector<std::string> args) {
        // The plug-in goes first and --save-chunk last, so the order of the caller's own options
        // is kept between them. args is a copy, so the caller's list is unchanged.
        args.insert(args.begin(), {"--plugin", pluginOf(build)});
        args.insert(args.end(), {"--save-chunk", "state.chunk"});
        const ToolResult result = run(args);
        // EXPECT rather than ASSERT, because gtest's fatal assertions need a function returning
        // void. A failed run is reported here and the test goes on.
        EXPECT_EQ(result.exitStatus, 0) << result.err;
        EXPECT_EQ(result.err, "");
        const std::string chunk = readBytes("state.chunk");
        // Tests call this several times in one folder. Removing the file keeps a later run that
        // writes nothing from being judged by an earlier run's chunk.
        std::filesystem::remove(path("state.chunk"));
        return chunk;
    }

    // A copy of the LV2 bundle named name whose plug-in description has the
    // last `from` replaced by `to`; its path.
    std::string editedLv2Bundle(const std::string& name, const std::string& from, const std::string& to) {
        // The edits go to a copy, so the built bundle stays as other tests need it. Without the
        // recursive option the bundle's files are copied but not its subdirectories.
        std::filesystem::copy(lv2BundlePath(), path(name));
        std::string ttl = readBytes(name + "/Tonnerell3.ttl");
        const std::size_t at = ttl.rfind(from);
        // Text that is not found fails the test but must not reach replace, which throws when its
        // position lies past the end; the bundle is then written back unedited.
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) ttl.replace(at, from.size(), to);
        writeBytes(name + "/Tonnerell3.ttl", ttl);
        return path(name);
    }
};

// --- Round trips between the builds -------------------------------------

struct RoundTripCase {
    // Becomes the last part of the gtest name, so it must be unique in its suite and made of
    // letters, digits and underscores only.
    const char* name;
    Build saver;
    // The extension alone tells the tool which format to write and read. One case spells it p.FXB,
    // to hold the tool to ignoring the case.
    const char* file;
    Build loader;
};
// gtest finds this by argument type and prints the case's name in messages; without it the struct
// would be shown as raw bytes.
void PrintTo(const RoundTripCase& c, std::ostream* out) { *out << c.name; }

class PresetRoundTrip : public PresetTest, public ::testing::WithParamInterface<RoundTripCase> {};

// Whichever build writes it, a preset file names the plug-in the way its
// format does, and restores the settings in either build.
TEST_P(PresetRoundTrip, RestoresTheSettingsInTheOtherBuild) {
    const RoundTripCase& c = GetParam();
    // All three values differ from the default of 0.5, so a loader that ignored the file, or one
    // setting in it, would give another chunk at the end.
    const ToolResult saved = run({"--plugin", pluginOf(c.saver), "--input", "0.45", "--treble", "0.8", "--bass", "0.3",
                                  "--save-preset", c.file});
    ASSERT_EQ(saved.exitStatus, 0) << saved.err;
    EXPECT_EQ(saved.err, "");
    const std::string file = readBytes(c.file);
    // The test is case-sensitive, which suits these cases: the one upper-case name, p.FXB, belongs
    // in the other branch.
    if (std::string(c.file).ends_with(".vstpreset")) {
        // The fixed header is 48 bytes: "VST3", a version, 32 digits of class identifier and the
        // 8-byte offset of the list. ASSERT, since substr throws on a start past the end of a
        // short file.
        ASSERT_GE(file.size(), 48u);
        EXPECT_EQ(file.substr(0, 4), "VST3");
        EXPECT_EQ(file.substr(8, 32), kClassId);
    } else {
        // A program holds 28 bytes of numbers and tags, 28 of name and, in chunk form, a 4-byte
        // chunk size: 60 before the data. A bank is longer still, and has its identifier at 16
        // too.
        ASSERT_GE(file.size(), 60u);
        EXPECT_EQ(file.substr(0, 4), "CcnK");
        EXPECT_EQ(file.substr(16, 4), "tnlc");
    }
    EXPECT_EQ(chunkAfter(c.loader, {"--load-preset", c.file}), chunkText({0.45f, 0.8f, 0.3f}));
}

INSTANTIATE_TEST_SUITE_P(Builds, PresetRoundTrip,
                         ::testing::Values(RoundTripCase{"FxpVst2ToVst2", Build::Vst2, "p.fxp", Build::Vst2},
                                           RoundTripCase{"FxpVst2ToVst3", Build::Vst2, "p.fxp", Build::Vst3},
                                           RoundTripCase{"FxpVst3ToVst2", Build::Vst3, "p.fxp", Build::Vst2},
                                           RoundTripCase{"FxbVst2ToVst3", Build::Vst2, "p.fxb", Build::Vst3},
                                           RoundTripCase{"FxbVst3ToVst2", Build::Vst3, "p.FXB", Build::Vst2},
                                           RoundTripCase{"VstpresetVst3ToVst3", Build::Vst3, "p.vstpreset", Build::Vst3},
                                           RoundTripCase{"VstpresetVst3ToVst2", Build::Vst3, "p.vstpreset", Build::Vst2},
                                           RoundTripCase{"VstpresetVst2ToVst3", Build::Vst2, "p.vstpreset", Build::Vst3},
                                           RoundTripCase{"FxpVst2ToClap", Build::Vst2, "p.fxp", Build::Clap},
                                           RoundTripCase{"FxbClapToVst2", Build::Clap, "p.fxb", Build::Vst2},
                                           RoundTripCase{"VstpresetClapToVst3", Build::Clap, "p.vstpreset", Build::Vst3},
                                           RoundTripCase{"VstpresetVst3ToClap", Build::Vst3, "p.vstpreset", Build::Clap}),
                         [](const auto& info) { return std::string(info.param.name); });

// A render from a preset the other build saved is the render of its
// settings, bit for bit; the options given after it override it.
TEST_F(PresetTest, RenderFromAPresetOfTheOtherBuild) {
    write("in.wav", testSignal(2, 44100, 20000));
    const std::string vst3 = vst3BundlePath();
    ASSERT_EQ(run({"--treble", "0.9", "--bass", "0.2", "--save-preset", "p.fxp"}).exitStatus, 0);
    const ToolResult loaded = run({"--plugin", vst3, "--load-preset", "p.fxp", "in.wav", "loaded.wav"});
    ASSERT_EQ(loaded.exitStatus, 0) << loaded.err;
    ASSERT_EQ(run({"--plugin", vst3, "--treble", "0.9", "--bass", "0.2", "in.wav", "set.wav"}).exitStatus, 0);
    // The render with default settings is the control. Without it the comparison of loaded.wav
    // with set.wav would also pass if the settings had no effect on the sound at all.
    ASSERT_EQ(run({"--plugin", vst3, "in.wav", "default.wav"}).exitStatus, 0);
    EXPECT_TRUE(sameSound(read("loaded.wav"), read("set.wav")));
    EXPECT_FALSE(sameSound(read("loaded.wav"), read("default.wav")));

    // Each value has its own source: input was never set and stays 0.5, treble 0.9 comes from the
    // preset, and bass 0.6 from the option replaces the preset's 0.2.
    EXPECT_EQ(chunkAfter(Build::Vst3, {"--load-preset", "p.fxp", "--bass", "0.6"}), chunkText({0.5f, 0.9f, 0.6f}));
}

// Saved while rendering, the preset appears with the render.
TEST_F(PresetTest, SavedWhileRendering) {
    write("in.wav", testSignal(2, 44100, 4096));
    const ToolResult result = run({"--treble", "0.7", "--save-preset", "p.vstpreset", "in.wav", "out.wav"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    // The whole listing is compared, so a temporary file left beside the outputs would fail the
    // test as surely as a missing preset.
    EXPECT_EQ(listing(), (std::set<std::string>{"in.wav", "out.wav", "p.vstpreset"}));
    EXPECT_EQ(chunkAfter(Build::Vst2, {"--load-preset", "p.vstpreset"}), chunkText({0.5f, 0.7f, 0.5f}));
}

// --- Files built byte by byte --------------------------------------------

Bytes floatsBigEndian(std::initializer_list<float> values) {
    Fixture f;
    // The bits are taken as they are, not the value converted: 0.5 is 0x3F000000 and becomes the
    // bytes 3F 00 00 00. A plain cast to an integer would give 0.
    for (float v : values) f.be32(std::bit_cast<std::uint32_t>(v));
    return f.bytes;
}

// A program of the parameter form (FxCk) or the chunk form (FPCh).
Bytes program(const char* form, std::uint32_t id, const Bytes& data, std::uint32_t count = 3) {
    // count is written as given and not checked against data, which lets a refusal case declare 2
    // parameters. The name "Fixture" takes 7 bytes and the zeros 21, filling the 28-byte name
    // field.
    Fixture f;
    f.text("CcnK").be32(0).text(form).be32(1).be32(id).be32(1).be32(count).text("Fixture").zeros(21);
    // Only the chunk form carries a size. In the parameter form the values follow the name at
    // offset 56 and their number is count; a size here would be read as the first value.
    if (std::string(form) == "FPCh") f.be32(std::uint32_t(data.size()));
    f.raw(data);
    return f.bytes;
}

Bytes bankHeader(const char* form, std::uint32_t version, std::uint32_t programs, std::uint32_t id = kTnlc) {
    Fixture f;
    f.text("CcnK").be32(0).text(form).be32(version).be32(id).be32(1).be32(programs);
    // Both branches add 128 bytes, so programs or chunk size start at offset 156 in either
    // version. Version 2 uses the first four of them for the current program, here 0.
    if (version == 2) f.be32(0).zeros(124);
    else f.zeros(128);
    return f.bytes;
}

// The layout hosts write, with an Info chunk first and the list in another
// order than the data: a lower-case class identifier and a controller state.
Bytes vst3Preset(const std::string& classId, const Bytes& state) {
    const std::string info = "<?xml version=\"1.0\"?><MetaInfo/>";
    const Bytes controller = {9, 9};
    // Offsets count from the start of the file. info is 32 characters, so a 12-byte state begins
    // at 80, the controller's 2 bytes at 92 and the list at 94. These sums must follow the order
    // in which the parts are written below.
    const std::uint64_t stateAt = 48 + info.size(), listAt = stateAt + state.size() + controller.size();
    Fixture f;
    f.text("VST3").le32(1).text(classId).le64(listAt).text(info).raw(state).raw(controller);
    f.text("List").le32(3);
    f.text("Info").le64(48).le64(info.size());
    f.text("Cont").le64(stateAt + state.size()).le64(controller.size());
    // The component state is listed last though it lies before the controller state. A reader that
    // took the first entry, or assumed the data to be in list order, would load the wrong bytes.
    f.text("Comp").le64(stateAt).le64(state.size());
    return f.bytes;
}

std::string lowerCase(std::string s) {
    // std::tolower is undefined for negative values other than EOF, and char may be signed, hence
    // the cast to unsigned char first.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

struct FixtureCase {
    const char* name;
    const char* file;
    Bytes bytes;
    // Must hold exactly three values: the test reads indices 0 to 2 without checking the size.
    std::vector<float> expected;  // Input, Treble, Bass after loading
};
void PrintTo(const FixtureCase& c, std::ostream* out) { *out << c.name; }

class PresetFixture : public PresetTest, public ::testing::WithParamInterface<FixtureCase> {};

// Header sizes are left 0: readers treat them as advisory, as hosts do.
TEST_P(PresetFixture, LoadsIntoEveryBuildKeepingAChunk) {
    const FixtureCase& c = GetParam();
    writeBytes(c.file, text(c.bytes));
    const std::string expected = text(model::chunkOf({c.expected[0], c.expected[1], c.expected[2]}));
    // LV2 is left out because the tool refuses preset files for it, as PresetFileIntoLv2 among the
    // refusals expects. The file is written once and read by all three builds.
    for (Build build : {Build::Vst2, Build::Vst3, Build::Clap})
        EXPECT_EQ(chunkAfter(build, {"--load-preset", c.file}), expected) << nameOf(build);
}

// Joins the parts and nothing more: the program count in the header is the caller's to get right,
// as in bankHeader("FxBk", 2, 2) for two programs.
Bytes withPrograms(Bytes header, std::initializer_list<Bytes> programs) {
    for (const Bytes& p : programs) header.insert(header.end(), p.begin(), p.end());
    return header;
}

// Serves banks, whose header has no room for a size. A 156-byte header, the 4-byte size and a
// 12-byte chunk make 172 bytes. The chunk form of program adds its own size and must not pass
// through here.
Bytes withChunk(Bytes header, const Bytes& chunk) {
    Fixture f;
    f.raw(header).be32(std::uint32_t(chunk.size())).raw(chunk);
    return f.bytes;
}

// Each case gives a wrong reading a visible result. The bank of two has 0.9 throughout its second
// program, so taking the last one would show; the bank with a foreign program identifier must load
// all the same, because only the bank's own identifier counts.
INSTANTIATE_TEST_SUITE_P(
    Layouts, PresetFixture,
    ::testing::Values(
        FixtureCase{"ParameterProgram", "p.fxp", program("FxCk", kTnlc, floatsBigEndian({0.5f, 0.25f, 0.75f})),
                    {0.5f, 0.25f, 0.75f}},
        FixtureCase{"ChunkProgram", "p.fxp", program("FPCh", kTnlc, model::chunkOf({0.1f, 0.8f, 0.25f})),
                    {0.1f, 0.8f, 0.25f}},
        FixtureCase{"ParameterBankTakesTheFirstProgram", "p.fxb",
                    withPrograms(bankHeader("FxBk", 2, 2),
                                 {program("FxCk", kTnlc, floatsBigEndian({0.1f, 0.2f, 0.3f})),
                                  program("FxCk", kTnlc, floatsBigEndian({0.9f, 0.9f, 0.9f}))}),
                    {0.1f, 0.2f, 0.3f}},
        FixtureCase{"ParameterBankGoesByTheBanksId", "p.fxb",
                    withPrograms(bankHeader("FxBk", 2, 1),
                                 {program("FxCk", 0x61626364, floatsBigEndian({0.4f, 0.6f, 0.2f}))}),
                    {0.4f, 0.6f, 0.2f}},
        FixtureCase{"ChunkBankOfVersion1", "p.fxb",
                    withChunk(bankHeader("FBCh", 1, 1), model::chunkOf({0.6f, 0.7f, 0.8f})), {0.6f, 0.7f, 0.8f}},
        FixtureCase{"Vst3PresetAsHostsLayItOut", "p.vstpreset",
                    vst3Preset(lowerCase(kClassId), model::chunkOf({0.3f, 0.4f, 1.0f})), {0.3f, 0.4f, 1.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Refusals -------------------------------------------------------------

struct RefusalCase {
    const char* name;
    const char* file;  // written from bytes before the run, when not empty
    Bytes bytes;
    std::vector<std::string> args;
    // 1 goes with files that can't be opened, are malformed or belong to another plug-in or
    // layout; 2 goes with values the tool won't accept and with options that are wrong or don't
    // fit together.
    int exitStatus;
    // Every part must occur somewhere in the message; their order is not checked. The file name or
    // option is usually among them, so that the user can tell what was refused.
    std::vector<std::string> messageParts;
};
void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class PresetRefusal : public PresetTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(PresetRefusal, OneLineAndNothingWritten) {
    const RefusalCase& c = GetParam();
    if (*c.file != '\0') writeBytes(c.file, text(c.bytes));
    write("in.wav", testSignal(2, 44100, 1024));
    // Taken after the preset and in.wav are written, so both belong to the expected listing, and
    // anything the refused run leaves behind shows as a difference.
    const std::set<std::string> before = listing();
    std::vector<std::string> args = c.args;
    // Most cases are about the VST 2.4 build and name no plug-in; they get it here. Cases that
    // name one keep it, since a second --plugin would change what is tested.
    const bool namesPlugin = std::find(args.begin(), args.end(), "--plugin") != args.end();
    if (!namesPlugin) args.insert(args.begin(), {"--plugin", pluginPath()});
    ToolLimits limits;
    // The LV2 cases give the plug-in by URI, not by path, so the tool can find it only by
    // searching LV2_PATH.
    limits.environment = {"LV2_PATH=" + lv2Path()};
    const ToolResult result = runTool(args, folder(), limits);
    EXPECT_EQ(result.exitStatus, c.exitStatus) << result.err;
    // rfind with start 0 can match at the beginning only, which makes this a test of the prefix.
    EXPECT_EQ(result.err.rfind("tonnerell3-render: ", 0), 0u) << result.err;
    // The first newline must also be the last character. For an empty message find and size() - 1
    // would both be npos and agree, so it takes the prefix check above to catch that case.
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "not exactly one line: " << result.err;
    for (const std::string& part : c.messageParts) EXPECT_NE(result.err.find(part), std::string::npos) << result.err;
    EXPECT_EQ(listing(), before);
}

// Used to cut a file short: a chunk program of 72 bytes cut to 40 ends inside the name field,
// before the chunk size. A count above the size would pad with zeros instead.
Bytes firstBytes(Bytes bytes, std::size_t count) {
    bytes.resize(count);
    return bytes;
}

// A chunk that would load without complaint, so a case using it can be refused only for what
// surrounds it: the identifier, the class, the length or the options.
const Bytes kState = model::chunkOf({0.5f, 0.5f, 0.5f});
const std::string kLv2Uri = "urn:mossglider:tonnerell3";

// Several cases sit right at a limit. 1.0000001 would print as 1 with six digits, so the message
// must quote it as typed; 3.5e38 exceeds the largest float, about 3.4e38, and is refused as it is
// read; a 16-byte chunk is refused because the plug-in has 12, three floats of 4 bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, PresetRefusal,
    ::testing::Values(
        RefusalCase{"AnotherPluginsProgram", "p.fxp", program("FPCh", 0x61626364, kState),
                    {"--load-preset", "p.fxp", "in.wav", "out.wav"}, 1,
                    {"p.fxp", "'abcd' (0x61626364)", "'tnlc' (0x746E6C63)"}},
        RefusalCase{"AnotherPluginsProgramInTheVst3Build", "p.fxp", program("FPCh", 0x61626364, kState),
                    {"--plugin", vst3BundlePath(), "--load-preset", "p.fxp", "in.wav", "out.wav"}, 1,
                    {"p.fxp", "'abcd' (0x61626364)", "'tnlc' (0x746E6C63)"}},
        RefusalCase{"AnotherPluginsVst3Preset", "p.vstpreset", vst3Preset("0123456789ABCDEF0123456789abcdef", kState),
                    {"--plugin", vst3BundlePath(), "--load-preset", "p.vstpreset", "in.wav", "out.wav"}, 1,
                    {"p.vstpreset", "0123456789ABCDEF0123456789ABCDEF", kClassId}},
        RefusalCase{"TruncatedProgram", "p.fxp", firstBytes(program("FPCh", kTnlc, kState), 40),
                    {"--load-preset", "p.fxp", "in.wav", "out.wav"}, 1, {"p.fxp", "truncated"}},
        RefusalCase{"NotAPresetFile", "p.fxp", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'},
                    {"--load-preset", "p.fxp", "in.wav", "out.wav"}, 1, {"p.fxp", "no CcnK"}},
        RefusalCase{"ChunkOfAnotherSize", "p.fxp", program("FPCh", kTnlc, Bytes(16, 0)),
                    {"--load-preset", "p.fxp", "in.wav", "out.wav"}, 1, {"p.fxp", "16 bytes", "has 12"}},
        RefusalCase{"ParameterCountOfAnotherPlugin", "p.fxp",
                    program("FxCk", kTnlc, floatsBigEndian({0.5f, 0.5f}), 2),
                    {"--load-preset", "p.fxp", "in.wav", "out.wav"}, 1, {"p.fxp", "2 parameter values", "has 3"}},
        RefusalCase{"BankOfAnotherPluginsIdHoldingOurProgram", "p.fxb",
                    withPrograms(bankHeader("FxBk", 2, 1, 0x61626364), {program("FxCk", kTnlc, floatsBigEndian({0.5f, 0.5f, 0.5f}))}),
                    {"--load-preset", "p.fxb", "in.wav", "out.wav"}, 1, {"p.fxb", "'abcd' (0x61626364)"}},
        RefusalCase{"ParameterValueNotFinite", "p.fxp",
                    program("FxCk", kTnlc, floatsBigEndian({0.5f, std::numeric_limits<float>::quiet_NaN(), 0.5f})),
                    {"--load-preset", "p.fxp", "in.wav", "out.wav"}, 2,
                    {"p.fxp: preset file holds nan for parameter 1 (Treble)", "0 to 1"}},
        // The chunk inside a preset file is checked as a chunk file is.
        RefusalCase{"ChunkProgramHoldingNan", "p.fxp",
                    program("FPCh", kTnlc, model::chunkOf({0.5f, std::numeric_limits<float>::quiet_NaN(), 0.3f})),
                    {"--load-preset", "p.fxp", "in.wav", "out.wav"}, 2,
                    {"p.fxp: preset file holds nan for Treble: settings must be numbers from 0 to 1"}},
        RefusalCase{"ChunkProgramOutOfRangeThroughVst3", "p.fxp",
                    program("FPCh", kTnlc, model::chunkOf({0.5f, 2.0f, -1.0f})),
                    {"--plugin", vst3BundlePath(), "--load-preset", "p.fxp", "--save-chunk", "s.chunk"}, 2,
                    {"p.fxp: preset file holds 2 for Treble"}},
        RefusalCase{"ChunkBankHoldingInfinity", "p.fxb",
                    withChunk(bankHeader("FBCh", 2, 1), model::chunkOf({0.5f, 0.5f, std::numeric_limits<float>::infinity()})),
                    {"--load-preset", "p.fxb", "--list"}, 2, {"p.fxb: preset file holds inf for Bass"}},
        RefusalCase{"Vst3PresetHoldingNegativeInfinity", "p.vstpreset",
                    vst3Preset(kClassId, model::chunkOf({-std::numeric_limits<float>::infinity(), 0.5f, 0.5f})),
                    {"--plugin", vst3BundlePath(), "--load-preset", "p.vstpreset", "--response", "r.svg"}, 2,
                    {"p.vstpreset: preset file holds -inf for Input"}},
        // Settings 0.5 and 0.25 read in the wrong byte order are subnormal
        // numbers from 0 to 1, which render silence.
        RefusalCase{"BigEndianChunkProgram", "p.fxp", program("FPCh", kTnlc, floatsBigEndian({0.5f, 0.5f, 0.25f})),
                    {"--load-preset", "p.fxp", "in.wav", "out.wav"}, 2,
                    {"p.fxp: preset file holds its settings in big-endian byte order (input 0.5, treble 0.5, bass "
                     "0.25 read so)"}},
        RefusalCase{"MissingPresetFile", "", {}, {"--load-preset", "gone.vstpreset", "in.wav", "out.wav"}, 1,
                    {"gone.vstpreset: cannot open preset file: No such file or directory"}},
        RefusalCase{"PresetFileIntoLv2", "p.fxp", program("FPCh", kTnlc, kState),
                    {"--plugin", kLv2Uri, "--load-preset", "p.fxp", "in.wav", "out.wav"}, 2,
                    {"p.fxp", "reads and writes no preset files", "--preset"}},
        RefusalCase{"PresetFileFromLv2", "", {}, {"--plugin", kLv2Uri, "--save-preset", "p.vstpreset"}, 2,
                    {"p.vstpreset", "reads and writes no preset files"}},
        RefusalCase{"PresetFileIntoAnotherClapPlugin", "p.fxp", program("FPCh", kTnlc, kState),
                    {"--plugin", RENDER_REFUSING_CLAP_PATH, "--load-preset", "p.fxp", "--list"}, 2,
                    {"p.fxp: the CLAP plug-in 'org.tonnerell3.tests.refusing' reads and writes no preset files"}},
        RefusalCase{"UnknownPresetExtension", "", {}, {"--save-preset", "p.preset"}, 2,
                    {"p.preset", ".fxp, .fxb or .vstpreset"}},
        RefusalCase{"TwoWholeStates", "p.fxp", program("FPCh", kTnlc, kState),
                    {"--load-preset", "p.fxp", "--load-chunk", "p.fxp", "in.wav", "out.wav"}, 2,
                    {"--load-chunk", "--load-preset"}},
        RefusalCase{"DemoWithAPreset", "", {}, {"--preset", "Bright", "--demo", "demo"}, 2, {"--demo", "--preset"}},
        RefusalCase{"SavePresetWithList", "", {}, {"--save-preset", "p.fxp", "--list"}, 2, {"--save-preset"}},
        RefusalCase{"Lv2PresetOfAVst2Plugin", "", {}, {"--preset", "Bright", "in.wav", "out.wav"}, 2,
                    {"VST 2.4 plug-ins list no named presets"}},
        RefusalCase{"UnknownLv2Preset", "", {}, {"--plugin", kLv2Uri, "--preset", "Loud", "in.wav", "out.wav"}, 2,
                    {"no preset 'Loud'", "Bright, Default, Warm"}},
        RefusalCase{"UnknownParameter", "", {}, {"--param", "Mid=0.5", "in.wav", "out.wav"}, 2,
                    {"--param Mid=0.5", "no parameter", "0 Input, 1 Treble, 2 Bass"}},
        RefusalCase{"ParameterIndexBeyondTheLast", "", {}, {"--param", "3=0.5", "in.wav", "out.wav"}, 2,
                    {"--param 3=0.5", "no parameter"}},
        RefusalCase{"NormalisedValueOutOfRange", "", {}, {"--param", "Treble=1.5", "in.wav", "out.wav"}, 2,
                    {"--param Treble=1.5", "out of range", "0 to 1"}},
        RefusalCase{"ValueJustOutOfRangeQuotedAsTyped", "", {}, {"--param", "treble=1.0000001", "--list"}, 2,
                    {"--param treble=1.0000001: out of range"}},
        RefusalCase{"ValueJustBelowRangeQuotedAsTyped", "", {}, {"--param", "treble=-0.0000001", "--list"}, 2,
                    {"--param treble=-0.0000001: out of range"}},
        RefusalCase{"ValueBeyondAFloat", "", {}, {"--param", "treble=3.5e38", "--list"}, 2,
                    {"--param 'treble=3.5e38': out of range"}},
        RefusalCase{"UnknownLv2ParameterListsEachOnce", "", {}, {"--plugin", kLv2Uri, "--param", "mid=1", "--list"}, 2,
                    {"(it has: 0 Input (input), 1 Treble (treble), 2 Bass (bass))"}},
        RefusalCase{"Lv2ValueOutOfItsRange", "", {}, {"--plugin", kLv2Uri, "--param", "bass=-0.1", "in.wav", "out.wav"},
                    2, {"--param bass=-0.1", "out of range", "0 to 1"}},
        RefusalCase{"ParameterWithoutValue", "", {}, {"--param", "Treble", "in.wav", "out.wav"}, 2,
                    {"--param 'Treble'", "NAME=VALUE"}},
        RefusalCase{"ParameterValueNotANumber", "", {}, {"--param", "Treble=loud", "in.wav", "out.wav"}, 2,
                    {"--param 'Treble=loud'", "finite number"}},
        RefusalCase{"ParameterValueInfinite", "", {}, {"--param", "Treble=inf", "in.wav", "out.wav"}, 2,
                    {"--param 'Treble=inf'", "finite number"}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- LV2 presets ----------------------------------------------------------

// By label (in any case) or URI, a preset sets the ports it names; options
// given with it override it.
TEST_F(PresetTest, Lv2PresetRendersLikeItsSettings) {
    write("in.wav", testSignal(2, 44100, 20000));
    const std::string lv2 = lv2BundlePath();
    struct Case {
        // Two argument lists that must lead to the same sound, one through a preset and one
        // through plain settings.
        std::vector<std::string> preset, settings;
    };
    // The third case shows that Warm sets bass alone: once --bass 0.3 replaces its 0.8, nothing of
    // the preset is left and the render equals that of --bass 0.3. The fourth shows the same for
    // Bright and treble through --param.
    for (const Case& c : {Case{{"--preset", "bright"}, {"--treble", "0.8"}},
                          Case{{"--preset", kLv2Uri + ":preset:warm"}, {"--bass", "0.8"}},
                          Case{{"--preset", "Warm", "--bass", "0.3"}, {"--bass", "0.3"}},
                          Case{{"--preset", "Bright", "--param", "treble=0.2"}, {"--treble", "0.2"}}}) {
        std::vector<std::string> withPreset{"--plugin", lv2};
        withPreset.insert(withPreset.end(), c.preset.begin(), c.preset.end());
        withPreset.insert(withPreset.end(), {"in.wav", "preset.wav"});
        std::vector<std::string> withSettings{"--plugin", lv2};
        withSettings.insert(withSettings.end(), c.settings.begin(), c.settings.end());
        withSettings.insert(withSettings.end(), {"in.wav", "settings.wav"});
        const ToolResult result = run(withPreset);
        // c.preset[1] is the label or URI after --preset, so the message tells which round of the
        // loop failed.
        ASSERT_EQ(result.exitStatus, 0) << c.preset[1] << ": " << result.err;
        ASSERT_EQ(run(withSettings).exitStatus, 0);
        EXPECT_TRUE(sameSound(read("preset.wav"), read("settings.wav"))) << c.preset[1];
    }
}

// Any plug-in's presets: a copy of the bundle with one more preset, whose
// label sorts first though its URI sorts last.
TEST_F(PresetTest, Lv2PresetsOfAnyBundleListedByLabel) {
    const std::string bundle = path("Copy.lv2");
    std::filesystem::copy(lv2BundlePath(), bundle);
    // Appended, so that the factory presets stay declared. The stream is a temporary that closes
    // at the end of the statement, so the text is on disk before the tool reads it.
    std::ofstream(bundle + "/manifest.ttl", std::ios::app)
        << "\n<urn:zz:extra> a <http://lv2plug.in/ns/ext/presets#Preset> ;\n"
           "    <http://lv2plug.in/ns/lv2core#appliesTo> <urn:mossglider:tonnerell3> ;\n"
           "    <http://www.w3.org/2000/01/rdf-schema#seeAlso> <extra.ttl> .\n";
    // A new Turtle file shares no prefixes with the manifest, which is why each property is
    // written as a full URI here.
    std::ofstream(bundle + "/extra.ttl")
        << "<urn:zz:extra> <http://www.w3.org/2000/01/rdf-schema#label> \"Aardvark\" ;\n"
           "    <http://lv2plug.in/ns/lv2core#port> [ <http://lv2plug.in/ns/lv2core#symbol> \"bass\" ;\n"
           "        <http://lv2plug.in/ns/ext/presets#value> 0.125 ] .\n";

    const ToolResult listed = run({"--plugin", bundle, "--list"});
    ASSERT_EQ(listed.exitStatus, 0) << listed.err;
    // Three factory presets and the added one make 4. ASSERT, because the position found is used
    // to cut out the table below.
    const std::size_t presets = listed.out.find("Presets (4):\n");
    ASSERT_NE(presets, std::string::npos) << listed.out;
    // Cuts the listing from the preset heading up to the first "Ports", so that port lines are not
    // taken for labels. If that word were absent, substr would stop at the end of the text.
    const std::string table = listed.out.substr(presets, listed.out.find("Ports") - presets);
    std::vector<std::string> labels;
    std::istringstream lines(table);
    std::string line;
    // Drops the heading. In the lines after it the label starts at column 2 and ends at the next
    // space: "  Warm ..." gives "Warm". That works for one-word labels, and all four are.
    std::getline(lines, line);
    while (std::getline(lines, line)) labels.push_back(line.substr(2, line.find(' ', 2) - 2));
    EXPECT_EQ(labels, (std::vector<std::string>{"Aardvark", "Bright", "Default", "Warm"})) << table;

    const ToolResult applied = run({"--plugin", bundle, "--preset", "Aardvark", "--list"});
    ASSERT_EQ(applied.exitStatus, 0) << applied.err;
    // The pattern is a regular expression, hence the escaped dot. 0.125 is exact in binary, so it
    // prints without rounding.
    EXPECT_TRUE(hasLine(applied.out, " +2 +bass +Bass +control in +0\\.125 .*")) << applied.out;
}

// A bundle as users' hosts leave it: a meter (a control output port) whose
// value a preset saved, user presets whose labels differ from factory ones
// only in case, and a preset holding a value outside its port's range.
TEST_F(PresetTest, Lv2PresetsOfAUsersBundle) {
    // The last "] ." in the description closes the port list, so replacing it adds one more port
    // to that list before closing it again. The new port has index 7, out of line with the others.
    const std::string bundle = editedLv2Bundle(
        "User.lv2", "] .",
        "] , [ a lv2:OutputPort , lv2:ControlPort ; lv2:index 7 ; lv2:symbol \"level\" ; lv2:name \"Level\" ] .");
    // Unlike the extra file of the test above, this continues the copied manifest and relies on
    // the pset, lv2 and rdfs prefixes declared there.
    std::ofstream(bundle + "/manifest.ttl", std::ios::app)
        << "\n<urn:x:metered> a pset:Preset ; lv2:appliesTo <urn:mossglider:tonnerell3> ; rdfs:label \"Metered\" ;\n"
           "    lv2:port [ lv2:symbol \"level\" ; pset:value -12.5 ] , [ lv2:symbol \"treble\" ; pset:value 0.8 ] .\n"
           "<urn:x:mine> a pset:Preset ; lv2:appliesTo <urn:mossglider:tonnerell3> ; rdfs:label \"bright\" ;\n"
           "    lv2:port [ lv2:symbol \"bass\" ; pset:value 0.1 ] .\n"
           "<urn:x:mine2> a pset:Preset ; lv2:appliesTo <urn:mossglider:tonnerell3> ; rdfs:label \"WARM\" ;\n"
           "    lv2:port [ lv2:symbol \"bass\" ; pset:value 0.2 ] .\n"
           "<urn:x:loud> a pset:Preset ; lv2:appliesTo <urn:mossglider:tonnerell3> ; rdfs:label \"Loud\" ;\n"
           "    lv2:port [ lv2:symbol \"input\" ; pset:value 7 ] .\n"
           "<urn:x:dull> a pset:Preset ; lv2:appliesTo <urn:mossglider:tonnerell3> ; rdfs:label \"Dull\" ;\n"
           "    lv2:port [ lv2:symbol \"treble\" ; pset:value -3 ] .\n";

    struct Case {
        const char* preset;
        // Exactly one of line and error is set; the loop takes a null line to mean that a refusal
        // is expected.
        const char* line;   // a port line of the listing once it is applied, or
        const char* error;  // the refusal
    };
    // A label as written wins over one that differs in case: "bright" finds the user's preset and
    // sets bass to 0.1, "Bright" the factory one with treble 0.8. "warm" matches neither WARM nor
    // Warm as written and both when case is ignored, so it is refused, while the URI of either
    // still works.
    for (const Case& c : {
             Case{"Metered", " +1 +treble +Treble +control in +0\\.8 .*", nullptr},
             Case{"bright", " +2 +bass +Bass +control in +0\\.1 .*", nullptr},
             Case{"Bright", " +1 +treble +Treble +control in +0\\.8 .*", nullptr},
             Case{"WARM", " +2 +bass +Bass +control in +0\\.2 .*", nullptr},
             Case{"urn:x:mine2", " +2 +bass +Bass +control in +0\\.2 .*", nullptr},
             Case{"warm", nullptr,
                  "LV2 preset 'warm' is ambiguous: WARM <urn:x:mine2>, Warm "
                  "<urn:mossglider:tonnerell3:preset:warm>; give the URI"},
             Case{"Loud", nullptr, "LV2 preset <urn:x:loud> sets port 'input' to 7: out of range: the port takes 0 to 1"},
             Case{"Dull", nullptr, "LV2 preset <urn:x:dull> sets port 'treble' to -3: out of range"},
         }) {
        const ToolResult result = run({"--plugin", bundle, "--preset", c.preset, "--list"});
        if (c.line) {
            ASSERT_EQ(result.exitStatus, 0) << c.preset << ": " << result.err;
            EXPECT_TRUE(hasLine(result.out, c.line)) << c.preset << "\n" << result.out;
            // Checked for each accepted preset, though Metered is the one that matters: it saves
            // -12.5 for the meter, yet the port still shows 0 while the treble value beside it is
            // applied.
            EXPECT_TRUE(hasLine(result.out, " +7 +level +Level +control out +0 .*")) << "the meter is left alone";
        } else {
            EXPECT_EQ(result.exitStatus, 2) << c.preset;
            // This also rules out an empty message, for which the newline check that follows would
            // hold.
            EXPECT_NE(result.err.find(c.error), std::string::npos) << result.err;
            EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
        }
    }
}

// --- Any parameter --------------------------------------------------------

// By name (in any case), by index, after the named settings; normalised for
// VST plug-ins.
TEST_F(PresetTest, ParamSetsParametersByNameOrIndex) {
    // These two take values from 0 to 1 for every parameter. LV2 ports have ranges of their own
    // and are covered by a separate test.
    for (Build build : {Build::Vst2, Build::Vst3}) {
        // The options come in the order treble, bass, input, but the chunk holds input, treble,
        // bass, so each value must reach its parameter by name or index and not by position. The
        // plus sign is part of a valid number.
        EXPECT_EQ(chunkAfter(build, {"--param", "treble=0.8", "--param", "2=0.3", "--param", "Input=+0.45"}),
                  chunkText({0.45f, 0.8f, 0.3f}))
            << nameOf(build);
        EXPECT_EQ(chunkAfter(build, {"--treble", "0.9", "--param", "Treble=0.1"}), chunkText({0.5f, 0.1f, 0.5f}))
            << nameOf(build);
        // Read as --treble reads it: too small for a float is 0.
        EXPECT_EQ(chunkAfter(build, {"--param", "treble=1e-46", "--param", "bass=+.25"}), chunkText({0.5f, 0.0f, 0.25f}))
            << nameOf(build);
    }
}

// A port whose name is another port's symbol, and two ports of one name: a
// symbol as written wins, then a name as written; a name two ports answer
// to is refused listing both.
TEST_F(PresetTest, ParamNamesMatchedExactlyFirstAndAmbiguityRefused) {
    // Port 0 (symbol input) named Bass.
    const std::string bundle = editedLv2Bundle("Amb.lv2", "\"Input\"", "\"Bass\"");

    // After the edit, port 0 has symbol input and name Bass, port 1 is treble and port 2 has
    // symbol bass and name Bass. Each case must change the one port its line shows.
    struct Case {
        const char* assignment;
        const char* port;  // the port line that shows 0.9
    };
    // "bass" is port 2's symbol as written, so it wins although two ports are named Bass. "INPUT"
    // matches nothing as written but one symbol when case is ignored, and "0" is taken as an
    // index.
    for (const Case& c : {Case{"bass=0.9", " +2 +bass +Bass +control in +0\\.9 .*"},
                          Case{"input=0.9", " +0 +input +Bass +control in +0\\.9 .*"},
                          Case{"INPUT=0.9", " +0 +input +Bass +control in +0\\.9 .*"},
                          Case{"0=0.9", " +0 +input +Bass +control in +0\\.9 .*"}}) {
        const ToolResult result = run({"--plugin", bundle, "--param", c.assignment, "--list"});
        ASSERT_EQ(result.exitStatus, 0) << c.assignment << ": " << result.err;
        EXPECT_TRUE(hasLine(result.out, c.port)) << c.assignment << "\n" << result.out;
    }
    // "Bass" is no symbol as written but the name of ports 0 and 2. "BASS" matches only when case
    // is ignored, and then the same two; port 2 answers by both symbol and name but is counted
    // once.
    for (const char* assignment : {"Bass=0.9", "BASS=0.9"}) {
        const ToolResult result = run({"--plugin", bundle, "--param", assignment, "--list"});
        EXPECT_EQ(result.exitStatus, 2) << assignment;
        EXPECT_NE(result.err.find("--param " + std::string(assignment) +
                                  ": 2 parameters answer to that name (0 Bass (input), 2 Bass (bass)): give the "
                                  "index or the LV2 symbol"),
                  std::string::npos)
            << result.err;
        // The listing was asked for, but nothing of it may be printed before the assignments have
        // been accepted.
        EXPECT_EQ(result.out, "");
    }
}

// An LV2 port by symbol, name or index, in the port's own range.
TEST_F(PresetTest, ParamSetsLv2PortsBySymbolNameOrIndex) {
    // Symbol, name and index all lead to port 2. The value 1 is the upper end of its range, which
    // must be accepted, and it prints without decimals.
    for (const char* name : {"bass", "Bass", "2"}) {
        const ToolResult result = run({"--plugin", lv2BundlePath(), "--param", std::string(name) + "=1", "--list"});
        ASSERT_EQ(result.exitStatus, 0) << result.err;
        EXPECT_TRUE(hasLine(result.out, " +2 +bass +Bass +control in +1 .*")) << name << "\n" << result.out;
    }
}

// --- Factory presets ------------------------------------------------------

// The build writes the core's factory presets (the LV2 bundle's too) for the
// VST 2.4 and VST3 builds; each loads into its build (and the other) with
// the table's values.
TEST_F(PresetTest, FactoryPresetFilesHoldTheCoreTable) {
    const std::string folder = RENDER_FACTORY_PRESETS;
    for (const auto& preset : tonnerell3::core::kFactoryPresets) {
        const std::string label = preset.label;
        // The table's order must be Input, Treble, Bass, the order of the chunk; a preset with its
        // values in another order would fail here for both formats.
        const std::string expected = chunkText({preset.values[0], preset.values[1], preset.values[2]});
        for (Build build : {Build::Vst2, Build::Vst3}) {
            // Each file goes into both builds, so every preset is loaded four times: its .fxp and
            // its .vstpreset into VST 2.4 and into VST3.
            EXPECT_EQ(chunkAfter(build, {"--load-preset", folder + "/vst2/" + label + ".fxp"}), expected)
                << label << ".fxp into " << nameOf(build);
            EXPECT_EQ(chunkAfter(build, {"--load-preset", folder + "/vst3/" + label + ".vstpreset"}), expected)
                << label << ".vstpreset into " << nameOf(build);
        }
        const std::string program = readFile(folder + "/vst2/" + label + ".fxp");
        // The name field starts at offset 28, after seven 4-byte fields. The zero that ends it is
        // compared too; otherwise a longer name beginning with the label would pass, such as
        // "Warmer" for "Warm".
        EXPECT_EQ(program.substr(28, label.size() + 1), label + '\0') << "the program is named after its preset";
    }
}

}  // namespace
}  // namespace rendertest
