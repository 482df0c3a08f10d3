// Every way a render can fail: one line on stderr naming the file and what
// is wrong, exit status 2 for a bad command line and 1 for a failure while
// running, and nothing left behind in the output folder.
#include <unistd.h>

#include <filesystem>

#include <cmath>
#include <functional>
#include <map>

#include "settings_chunk_model.h"
#include "sound_fixture.h"

namespace rendertest {
namespace {

// One row of the tables further down, run by the single TEST_P of this file. The tables fill it
// with positional braces, so the order of the fields is part of the contract: a new field belongs
// at the end with a default, as limits has, or the existing rows stop compiling or put their
// values in the wrong place.
struct FailureCase {
    // A bare pointer that is not copied. It has to outlive the test run, which the string literals
    // in the tables do. PrintTo and the name generators of the suites both read it.
    const char* name;
    // May be nullptr, for a command that needs nothing in the folder beforehand. It gets the
    // folder as an argument because the tables are built before a fixture, and so a folder,
    // exists.
    std::function<void(const std::string& folder)> prepare;  // files the case needs
    // Handed to the tool as it stands, without the folder in front: prepare writes folder/in.wav
    // while the arguments say in.wav. The cases therefore count on the tool resolving relative
    // names in that folder, and "./../work/in.wav" also counts on the folder being called work.
    std::vector<std::string> args;
    // What a plug-in lacks can count as a bad command line too: PluginMissing expects 1, but
    // PluginWithoutTheParameter expects 2, since there the command asked for a setting the plug-in
    // does not have.
    int exitStatus;
    // Plain substrings, matched with case and in no set order. Short parts leave the wording
    // between them free; a case that gives the whole sentence as one part, such as
    // ChunkFileOfTheLargestSize, pins it down.
    std::vector<std::string> messageParts;  // each must appear in the line
    // Left out by most rows, which then run with the defaults of ToolLimits. WriteFails sets the
    // first member by position with ToolLimits{2000}; refusing() sets environment by name and
    // leaves the rest alone.
    ToolLimits limits{};
};

// Test names (and ctest's) show the case's name, not its bytes.
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

// SoundFolder has to bring in ::testing::Test, because WithParamInterface only adds GetParam().
// The six suites below all instantiate this one class, so a change to the test body changes what
// is demanded of every row in them.
class Failure : public SoundFolder, public ::testing::WithParamInterface<FailureCase> {};

// The shape matters to the expected messages. OpusAtARateItCannotTake, Vst3SetUp and
// ClapActivation look for "44100 Hz", and StereoIntoAOneInputPlugin needs two channels, so another
// rate or channel count here breaks those cases.
Sound stereo() { return testSignal(2, 44100, 4096); }

// Takes a picture of the folder, runs the command and compares. The steps have to stay in this
// order: prepare, then the names and bytes, then the run. After that come the checks on the
// status, on the shape and content of the message, and on the folder.
TEST_P(Failure, ReportsOneLineExitsWithItsStatusAndLeavesNoOutput) {
    const FailureCase& c = GetParam();
    // The test for empty is needed because calling an empty std::function throws
    // std::bad_function_call. This runs before the listing is taken, so the files a case sets up
    // count as there before and are not mistaken for output left behind.
    if (c.prepare) c.prepare(folder());
    // A set of names, so the comparison at the end does not depend on the order in which the
    // directory hands out its entries.
    const std::set<std::string> before = listing();
    // Names alone would not show a file overwritten in place. In OutputIsTheInput the folder holds
    // in.wav before and after whatever happens, and only its bytes tell whether the command
    // touched it.
    std::map<std::string, std::string> bytesBefore;
    for (const std::string& name : before) bytesBefore[name] = readBytes(name);

    // One run gives all three things checked below: the exit status and the text of both output
    // streams.
    const ToolResult result = run(c.args, c.limits);

    // The message is printed along with a wrong status, as it usually tells which other failure
    // was met. This check does not stop the test, so a wrong status still lets the message and the
    // folder be examined.
    EXPECT_EQ(result.exitStatus, c.exitStatus) << result.err;
    // This one has to stop the test. For an empty string size() - 1 wraps round to the largest
    // size_t, which is npos, and find('\n') returns npos as well, so the one-line check below
    // would pass on no output at all.
    ASSERT_FALSE(result.err.empty());
    // With a start position of 0, rfind can match only at the beginning. It gives 0 when the line
    // starts with the prefix and npos otherwise, even if the prefix turns up later in the line.
    EXPECT_EQ(result.err.rfind("tonnerell3-render: ", 0), 0u) << result.err;
    // The first newline must be the last character. "ab\n" has size 3 and its newline at 2, which
    // passes. "a\nb\n" has its first newline at 1, not 3, and fails; text without a newline gives
    // npos and fails too.
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "not exactly one line: " << result.err;
    // The loop goes on after a part is missing, so one run reports all the missing parts, each
    // with the full line beside it.
    for (const std::string& part : c.messageParts) EXPECT_NE(result.err.find(part), std::string::npos) << result.err;
    // Matters most where OUTPUT is "-": a refused command must not have sent a header or other
    // bytes to standard output, nor may the message go there instead of to stderr.
    EXPECT_EQ(result.out, "");
    // No output file, no temporary file, and every file there untouched.
    EXPECT_EQ(listing(), before);
    // Compared with == inside EXPECT_TRUE because EXPECT_EQ prints both values when they differ,
    // which here would be whole sound files, or the 16 MiB of big.chunk. The name is enough to
    // find the file.
    for (const auto& [name, bytes] : bytesBefore) EXPECT_TRUE(readBytes(name) == bytes) << name << " changed";
}

// A plain function, so the tables can name it directly as prepare and the helpers below can build
// on it. They call it first, so in.wav is present in their cases whether or not the command reads
// it.
void withInput(const std::string& folder) { writeSoundFile(folder + "/in.wav", stereo()); }

// Prepares the input and one more file holding text.
std::function<void(const std::string&)> withInputAndText(std::string name, std::string text) {
    // Captured by value because the function is stored in a FailureCase and called much later,
    // when the parameters of withInputAndText are long gone. References would dangle.
    return [name, text](const std::string& folder) {
        // Also done where the command never names in.wav, as in InputIsNoSoundFile. The extra file
        // does no harm to the comparison, since it is in the listing taken before the run.
        withInput(folder);
        // The text is a std::string with its own length, not a C string, because some callers pass
        // binary data: withPresetAndLink hands over twelve zero bytes and withChunk raw floats.
        writeBytesFile(folder + "/" + name, text);
    };
}

// Prepares the input and big.chunk, a sparse file of that many bytes.
std::function<void(const std::string&)> sparseChunk(std::uintmax_t bytes) {
    // The size is the whole point of these cases. 16777216 is 16 * 1024 * 1024, the limit the tool
    // names in its message, and 16777217 is the first size beyond it, so the two calls sit on
    // either side of the bound.
    return [bytes](const std::string& folder) {
        withInput(folder);
        // The file has to exist first: resize_file changes the size of a file but does not create
        // one, and throws filesystem_error if it is missing.
        writeBytesFile(folder + "/big.chunk", "");
        // The part added by growing reads as zeros. The test itself reads the file in full before
        // and after the run, so a much larger size would cost memory and time there even though
        // the file takes up little disk space.
        std::filesystem::resize_file(folder + "/big.chunk", bytes);
    };
}

// The rows are built while gtest registers the tests, so they cannot touch the folder; that is
// left to prepare. The last argument turns the case's name into the test's name, which must be
// unique within the suite and made of letters and digits. Limits are tried just outside their
// ends: block sizes 0 and 1048577 for a range of 1 to 1048576. ChunkFileOfAnotherSize writes 16
// characters against a chunk of 12 bytes, which is three settings of 4 bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, Failure,
    ::testing::Values(
        FailureCase{"MissingInput", nullptr, {"missing.wav", "out.wav"}, 1, {"missing.wav", "no such file"}},
        FailureCase{"InputIsNoSoundFile",
                    withInputAndText("notes.wav", "not audio\n"),
                    {"notes.wav", "out.wav"},
                    1,
                    {"notes.wav", "unsupported or unreadable sound file"}},
        FailureCase{"InputIsAFolder", nullptr, {".", "out.wav"}, 1, {".: is a folder"}},
        FailureCase{
            "MoreThanTwoChannels",
            [](const std::string& folder) { writeSoundFile(folder + "/surround.wav", testSignal(3, 44100, 1000)); },
            {"surround.wav", "out.wav"},
            1,
            {"surround.wav", "has 3 channels", "mono and stereo"}},
        FailureCase{"PluginMissing",
                    withInput,
                    {"--plugin", "gone.so", "in.wav", "out.wav"},
                    1,
                    {"gone.so", "cannot load plug-in", "no such file"}},
        FailureCase{"PluginIsNoLibrary",
                    withInputAndText("fake.so", "text, not a library"),
                    {"--plugin", "fake.so", "in.wav", "out.wav"},
                    1,
                    {"fake.so", "cannot load plug-in"}},
        FailureCase{"LibraryWithoutEntry",
                    withInput,
                    {"--plugin", noEntryLibraryPath(), "in.wav", "out.wav"},
                    1,
                    {noEntryLibraryPath(), "no VSTPluginMain or main entry"}},
        FailureCase{"EntryReturnsNull",
                    withInput,
                    {"--plugin", nullEntryPluginPath(), "in.wav", "out.wav"},
                    1,
                    {nullEntryPluginPath(), "entry returned no effect"}},
        FailureCase{"PluginWithoutTheParameter",
                    withInput,
                    {"--plugin", hostProbePluginPath(), "--treble", "1", "in.wav", "out.wav"},
                    2,
                    {hostProbePluginPath(), "no parameter named Treble"}},
        FailureCase{"PluginWithout64BitProcessing",
                    withInput,
                    {"--plugin", hostProbePluginPath(), "--precision", "64", "in.wav", "out.wav"},
                    2,
                    {hostProbePluginPath(), "does not process 64-bit audio"}},
        FailureCase{
            "OutputIsTheInput", withInput, {"in.wav", "in.wav"}, 2, {"in.wav", "output is the input", "--overwrite"}},
        FailureCase{
            "OutputIsTheInputByAnotherName", withInput, {"in.wav", "./../work/in.wav"}, 2, {"output is the input"}},
        FailureCase{"OutputFolderMissing",
                    withInput,
                    {"in.wav", "no/such/folder/out.wav"},
                    1,
                    {"no/such/folder/out.wav", "cannot create output file"}},
        // Room for the header and a little audio, then the file system says no.
        FailureCase{"WriteFails", withInput, {"in.wav", "out.wav"}, 1, {"out.wav", "write error"}, ToolLimits{2000}},
        FailureCase{"ChunkFileOfAnotherSize",
                    withInputAndText("odd.chunk", "0123456789abcdef"),
                    {"--load-chunk", "odd.chunk", "in.wav", "out.wav"},
                    1,
                    {"odd.chunk", "holds 16 bytes", "has 12"}},
        FailureCase{"ChunkFileMissing",
                    withInput,
                    {"--load-chunk", "none.chunk", "in.wav", "out.wav"},
                    1,
                    {"none.chunk", "cannot open chunk file"}},
        FailureCase{"UnknownOption", withInput, {"--loud", "in.wav", "out.wav"}, 2, {"unknown option '--loud'"}},
        FailureCase{"OptionWithoutItsValue", withInput, {"in.wav", "out.wav", "--plugin"}, 2, {"--plugin needs a value"}},
        FailureCase{"EmptyValue", withInput, {"--save-chunk=", "in.wav", "out.wav"}, 2, {"--save-chunk needs a value"}},
        FailureCase{"ValueNotANumber",
                    withInput,
                    {"--treble", "high", "in.wav", "out.wav"},
                    2,
                    {"--treble 'high'", "expected a number"}},
        FailureCase{"UnknownFormat",
                    withInput,
                    {"--format", "wav:pcm12", "in.wav", "out.wav"},
                    2,
                    {"--format 'wav:pcm12'", "unknown encoding"}},
        FailureCase{"FormatCannotHoldEncoding",
                    withInput,
                    {"--format", "flac:float", "in.wav", "out.flac"},
                    2,
                    {"flac cannot hold float"}},
        FailureCase{"MissingOutput", withInput, {"in.wav"}, 2, {"missing OUTPUT"}},
        // Refused at once, not after the whole render.
        FailureCase{"EmptyOutput", withInput, {"in.wav", ""}, 2, {"OUTPUT is empty"}},
        FailureCase{"EmptyInput", nullptr, {"", "out.wav"}, 2, {"INPUT is empty"}},
        FailureCase{"BadPrecision", withInput, {"--precision", "16", "in.wav", "out.wav"}, 2, {"expected 32 or 64"}},
        FailureCase{"LabelsDoNotMatchCurves",
                    nullptr,
                    {"--response", "r.svg", "--label", "a", "--label", "b"},
                    2,
                    {"--label given 2 times for 1 curve:"}},
        FailureCase{"OneLabelForTwoCurves",
                    nullptr,
                    {"--response", "r.svg", "--treble", "0", "--treble", "1", "--label", "a"},
                    2,
                    {"--label given once for 2 curves:"}},
        FailureCase{"FormatOpusForAnOggName",
                    withInput,
                    {"--format", "opus:opus", "in.wav", "x.ogg"},
                    2,
                    {"--format 'opus:opus'", "opus", "x.ogg", "ogg"}},
        FailureCase{"SettingWithTwoSigns",
                    withInput,
                    {"--treble", "+-0.5", "in.wav", "out.wav"},
                    2,
                    {"--treble '+-0.5'", "expected a number"}},
        FailureCase{"SettingsRepeatedOutsideResponse",
                    withInput,
                    {"--bass", "0.1", "--bass", "0.2", "in.wav", "out.wav"},
                    2,
                    {"--bass given more than once"}},
        FailureCase{"BlockSizeZero",
                    withInput,
                    {"--block-size", "0", "in.wav", "out.wav"},
                    2,
                    {"--block-size '0'", "1 to 1048576"}},
        FailureCase{"BlockSizeTooLarge",
                    withInput,
                    {"--block-size", "1048577", "in.wav", "out.wav"},
                    2,
                    {"--block-size '1048577'", "1 to 1048576"}},
        FailureCase{
            "BlockSizeZeroForResponse", nullptr, {"--block-size", "0", "--response", "r.svg"}, 2, {"1 to 1048576"}},
        FailureCase{"SettingAboveOne",
                    withInput,
                    {"--bass", "1000", "in.wav", "out.wav"},
                    2,
                    {"--bass '1000'", "out of range", "0 to 1"}},
        FailureCase{"SettingBelowZero",
                    withInput,
                    {"--input=-0.1", "in.wav", "out.wav"},
                    2,
                    {"--input '-0.1'", "out of range"}},
        FailureCase{"SettingBeyondFloat",
                    withInput,
                    {"--treble", "1e40", "in.wav", "out.wav"},
                    2,
                    {"--treble '1e40'", "out of range"}},
        FailureCase{
            "SettingNotANumberForResponse", nullptr, {"--response", "r.svg", "--treble", "nan"}, 2, {"out of range"}},
        FailureCase{"FormatDisagreesWithExtension",
                    withInput,
                    {"--format", "flac:pcm16", "in.wav", "x.wav"},
                    2,
                    {"--format 'flac:pcm16'", "flac", "x.wav", "wav"}},
        FailureCase{"ExtensionOfNoContainer",
                    withInput,
                    {"in.wav", "out.xyz"},
                    2,
                    {"out.xyz", "unknown file name extension '.xyz'", "flac", "wav"}},
        FailureCase{"WavCannotHoldMp3",
                    withInput,
                    {"--format", "mp3", "in.wav", "out.wav"},
                    2,
                    {"wav cannot hold mp3"}},
        FailureCase{"ExtensionCannotHoldEncoding",
                    withInput,
                    {"--format", "vorbis", "in.wav", "out.flac"},
                    2,
                    {"flac cannot hold vorbis"}},
        // The input's rate decides it, but the command line asks for it.
        FailureCase{"OpusAtARateItCannotTake", withInput, {"in.wav", "out.opus"}, 2, {"out.opus", "44100 Hz"}},
        FailureCase{"DashAsOutputWithoutAContainer", withInput, {"in.wav", "-"}, 2, {"OUTPUT '-'", "au, flac, raw"}},
        FailureCase{"DashAsCsv",
                    nullptr,
                    {"--response", "r.svg", "--csv", "-"},
                    2,
                    {"--csv '-'", "only for INPUT and OUTPUT"}},
        FailureCase{"ChunkFileNeverEnds",
                    withInput,
                    {"--load-chunk", "/dev/zero", "in.wav", "out.wav"},
                    1,
                    {"/dev/zero:", "more than the largest chunk", "16777216"}},
        // The bound on a regular file, read by its size: exactly the largest is
        // read (and then refused for its size), one byte more is refused unread.
        FailureCase{"ChunkFileOfTheLargestSize",
                    sparseChunk(16777216),
                    {"--load-chunk", "big.chunk", "in.wav", "out.wav"},
                    1,
                    {"big.chunk: chunk file holds 16777216 bytes of state; the plug-in's chunk has 12"}},
        FailureCase{"ChunkFileOneByteTooLarge",
                    sparseChunk(16777217),
                    {"--load-chunk", "big.chunk", "in.wav", "out.wav"},
                    1,
                    {"big.chunk: chunk file holds 16777217 bytes, more than the largest chunk the tool takes "
                     "(16777216 bytes)"}},
        FailureCase{"ChunkFileIsAFolder",
                    withInput,
                    {"--load-chunk", "..", "in.wav", "out.wav"},
                    1,
                    {"..: is a folder, not a chunk file"}},
        FailureCase{"PluginClaimsAHugeChunkToSave",
                    nullptr,
                    {"--plugin", fakePluginPath("huge_chunk"), "--save-chunk", "p.chunk"},
                    1,
                    {"huge_chunk", "claims a chunk of 2147483648 bytes"}},
        FailureCase{"PluginClaimsAHugeChunkToLoad",
                    withInputAndText("p.chunk", "0123"),
                    {"--plugin", fakePluginPath("huge_chunk"), "--load-chunk", "p.chunk", "in.wav", "out.wav"},
                    1,
                    {"huge_chunk", "claims a chunk of 2147483648 bytes"}},
        FailureCase{"StereoIntoAOneInputPlugin",
                    withInput,
                    {"--plugin", fakePluginPath("one_input"), "in.wav", "out.wav"},
                    1,
                    {"in.wav", "is stereo", "one input"}},
        FailureCase{"PluginWithoutInputs",
                    withInput,
                    {"--plugin", fakePluginPath("no_inputs"), "in.wav", "out.wav"},
                    1,
                    {"no_inputs", "no audio inputs"}},
        FailureCase{"PluginWithoutInputsForResponse",
                    nullptr,
                    {"--plugin", fakePluginPath("no_inputs"), "--response", "r.svg"},
                    1,
                    {"no audio inputs"}},
        FailureCase{"ResponseOfNonFiniteOutput",
                    nullptr,
                    {"--plugin", fakePluginPath("nan_output"), "--response", "r.svg", "--csv", "r.csv"},
                    1,
                    {"nan_output", "not finite", "no response"}},
        FailureCase{"ResponseOfSilentOutput",
                    nullptr,
                    {"--plugin", hostProbePluginPath(), "--response", "r.svg"},
                    1,
                    {"silent"}},
        // The files of one command appear together or not at all.
        FailureCase{"ResponseTableCannotBeWritten",
                    nullptr,
                    {"--response", "r.svg", "--csv", "nodir/r.csv"},
                    1,
                    {"nodir/r.csv", "cannot create output file"}},
        FailureCase{"ChunkCannotBeSavedBesideARender",
                    withInput,
                    {"--save-chunk", "nodir/p.chunk", "in.wav", "out.wav"},
                    1,
                    {"nodir/p.chunk", "cannot create output file"}},
        FailureCase{"DemoWithAPluginLackingAParameter",
                    nullptr,
                    {"--plugin", hostProbePluginPath(), "--demo", "demo"},
                    2,
                    {"no parameter named Treble"}},
        FailureCase{"DemoIntoAFile",
                    withInput,
                    {"--demo", "in.wav"},
                    2,
                    {"in.wav: cannot create folder: a file of that name is in the way"}},
        FailureCase{"DemoIntoAFolderBelowAFile",
                    withInput,
                    {"--demo", "in.wav/demo"},
                    2,
                    {"in.wav/demo: cannot create folder: a file of that name is in the way"}},
        FailureCase{"OutputDirIsAFile",
                    withInput,
                    {"--output-dir", "in.wav", "in.wav"},
                    2,
                    {"in.wav: cannot create folder: a file of that name is in the way"}},
        FailureCase{"DemoOnAFullDisk", nullptr, {"--demo", "demo"}, 1, {"write error"}, ToolLimits{200000}},
        FailureCase{
            "DemoIntoAFolderTwoLevelsDown", nullptr, {"--demo", "new/demo"}, 1, {"write error"}, ToolLimits{200000}}),
    [](const auto& info) { return std::string(info.param.name); });

// The stand-ins of plugins/refusing_*_plugin.cpp, and one of them refusing
// a call (STAND_IN_REFUSES): the command stops there, naming the plug-in,
// and writes nothing, whichever format it is.
const char* refusingVst3Path() { return RENDER_REFUSING_VST3_PATH; }
// As with the VST3 path, the macro has to be defined for this file to compile. The path goes into
// the case both as an argument and as expected text.
const char* refusingClapPath() { return RENDER_REFUSING_CLAP_PATH; }
// Builds a row for one refused call. The plug-in's path is used twice, as the value of --plugin
// and as a part the message must contain, so the tool has to name the plug-in by the path it was
// given. Only name is kept as a pointer; the other texts are copied into strings. With call
// "process" the tool's environment gets STAND_IN_REFUSES=process.
FailureCase refusing(const char* name, const char* plugin, const std::string& call, const char* message) {
    // The readable input is needed even though the plug-in is what fails: without it a missing
    // in.wav could end the command first, with the same status 1 but another message.
    return FailureCase{name,        withInput, {"--plugin", plugin, "in.wav", "out.wav"},
                       1,           {plugin, message},
                       ToolLimits{.environment = {"STAND_IN_REFUSES=" + call}}};
}

// The cases follow a plug-in through its life: set up, activate, start, process. VST3 has four
// steps and CLAP three, because CLAP is told the sample rate in activate while VST3 gets it in
// setupProcessing. That is why "at 44100 Hz" belongs to the activation message for CLAP but to the
// set-up message for VST3.
INSTANTIATE_TEST_SUITE_P(
    PluginRefuses, Failure,
    ::testing::Values(
        refusing("Vst3SetUp", refusingVst3Path(), "setupProcessing", "VST3 processor refused to process at 44100 Hz"),
        refusing("Vst3Activation", refusingVst3Path(), "setActive", "VST3 component refused to activate"),
        refusing("Vst3Start", refusingVst3Path(), "setProcessing", "VST3 processor refused to start processing"),
        refusing("Vst3Block", refusingVst3Path(), "process", "VST3 processor refused to process a block"),
        refusing("ClapActivation", refusingClapPath(), "activate", "CLAP plug-in refused to activate at 44100 Hz"),
        refusing("ClapStart", refusingClapPath(), "start_processing", "CLAP plug-in refused to start processing"),
        refusing("ClapBlock", refusingClapPath(), "process", "CLAP plug-in failed to process a block")),
    [](const auto& info) { return std::string(info.param.name); });

// The input, a 12-byte preset p.chunk, and a link or second name (from, to).
std::function<void(const std::string&)> withPresetAndLink(std::string from, std::string to, bool hard = false) {
    // from is the new name and to the file already there. A symbolic link can be seen through by
    // resolving the path, but a hard link is an equal second name with a path of its own, so the
    // cases passing true hold only if files are compared by identity and not by path.
    return [from, to, hard](const std::string& folder) {
        // withInputAndText only returns a function; the second pair of parentheses runs it. It has
        // to run before the link is made, since a hard link needs an existing target, and it
        // creates both files that callers use as one: p.chunk and in.wav.
        withInputAndText("p.chunk", std::string(12, '\0'))(folder);
        // Used for the hard link only, because link() resolves a relative path against the
        // directory of the test process, not against the folder.
        const std::string target = folder + "/" + to;
        const std::string link = folder + "/" + from;
        // The symbolic link stores the bare name, which is resolved from the directory the link is
        // in, so out.wav pointing to p.chunk finds its neighbour. Either call returns -1 if from
        // already exists. A failed ASSERT leaves only this lambda, which must return void for it;
        // the test is marked as failed but its body goes on.
        ASSERT_EQ(hard ? ::link(target.c_str(), link.c_str()) : ::symlink(to.c_str(), link.c_str()), 0);
    };
}

// A preset file p.fxp (its bytes do not matter: the files are compared first)
// and a symbolic link from onto to.
std::function<void(const std::string&)> withPresetFileAndLink(std::string from, std::string to) {
    // The counterpart of withPresetAndLink for the --load-preset and --save-preset cases, with
    // symbolic links only. Both strings are captured by value, as the call comes after this
    // function has returned.
    return [from, to](const std::string& folder) {
        // Writes in.wav as well as p.fxp, so to can be either of them:
        // PresetSavedThroughALinkOntoTheInput links to in.wav, the other two cases to p.fxp.
        withInputAndText("p.fxp", std::string(12, '\0'))(folder);
        // from must be a name not yet in the folder, so neither in.wav nor p.fxp, or symlink()
        // fails with EEXIST. The target is again the bare name, resolved from beside the link.
        ASSERT_EQ(::symlink(to.c_str(), (folder + "/" + from).c_str()), 0);
    };
}

// Every file a command writes is distinct from the files it reads and from
// its other outputs, by identity; and a side output never replaces a sound
// file unless --overwrite says so.
INSTANTIATE_TEST_SUITE_P(
    FilesOfACommand, Failure,
    ::testing::Values(
        FailureCase{"ChunkSavedOntoTheInput",
                    withInput,
                    {"--save-chunk", "in.wav", "in.wav", "out.wav"},
                    2,
                    {"in.wav: --save-chunk is the same file as INPUT"}},
        FailureCase{"ChunkSavedOntoTheOutput",
                    withInput,
                    {"--save-chunk", "out.wav", "in.wav", "out.wav"},
                    2,
                    {"out.wav: --save-chunk is the same file as OUTPUT"}},
        FailureCase{"TableOntoThePlot",
                    nullptr,
                    {"--response", "r.svg", "--csv", "./r.svg"},
                    2,
                    {"./r.svg: --csv is the same file as --response 'r.svg'"}},
        FailureCase{"OutputThroughALinkOntoTheLoadedChunk",
                    withPresetAndLink("out.wav", "p.chunk"),
                    {"--load-chunk", "p.chunk", "in.wav", "out.wav"},
                    2,
                    {"out.wav: OUTPUT is the same file as --load-chunk 'p.chunk'"}},
        FailureCase{"PlotOntoTheLoadedChunk",
                    withPresetAndLink("q.chunk", "p.chunk", true),
                    {"--load-chunk", "p.chunk", "--response", "q.chunk"},
                    2,
                    {"q.chunk: --response is the same file as --load-chunk 'p.chunk'"}},
        FailureCase{"OutputAHardLinkOfTheInput",
                    withPresetAndLink("same.wav", "in.wav", true),
                    {"in.wav", "same.wav"},
                    2,
                    {"same.wav: output is the input file", "--overwrite"}},
        FailureCase{"PresetSavedThroughALinkOntoTheInput",
                    withPresetFileAndLink("q.fxp", "in.wav"),
                    {"--save-preset", "q.fxp", "in.wav", "out.wav"},
                    2,
                    {"q.fxp: --save-preset is the same file as INPUT"}},
        FailureCase{"OutputThroughALinkOntoTheLoadedPreset",
                    withPresetFileAndLink("out.wav", "p.fxp"),
                    {"--load-preset", "p.fxp", "in.wav", "out.wav"},
                    2,
                    {"out.wav: OUTPUT is the same file as --load-preset 'p.fxp'"}},
        FailureCase{"PresetSavedOntoTheLoadedOne",
                    withPresetFileAndLink("q.fxp", "p.fxp"),
                    {"--load-preset", "p.fxp", "--save-preset", "q.fxp"},
                    2,
                    {"q.fxp: --save-preset is the --load-preset file", "--overwrite"}},
        FailureCase{"ChunkSavedOntoTheLoadedOne",
                    withPresetAndLink("q.chunk", "p.chunk"),
                    {"--load-chunk", "p.chunk", "--save-chunk", "q.chunk"},
                    2,
                    {"q.chunk: --save-chunk is the --load-chunk file", "--overwrite"}},
        FailureCase{"PlotOntoThePlugin",
                    withInputAndText("copy.so", "a plug-in"),
                    {"--plugin", "copy.so", "--response", "./copy.so"},
                    2,
                    {"./copy.so: --response is the same file as --plugin 'copy.so'"}},
        FailureCase{"ChunkReplacingASoundFile",
                    withInput,
                    {"--save-chunk", "in.wav"},
                    2,
                    {"in.wav: is a sound file, which --save-chunk would replace", "--overwrite"}},
        FailureCase{"ChunkBesideARenderReplacingASoundFile",
                    [](const std::string& folder) {
                        // The command reads in.wav and writes out.wav, so the file in the way has
                        // to be a third one. Were it either of those, the case would meet the
                        // "same file" refusal instead of the one about sound files.
                        withInput(folder);
                        // A real sound file, and not text under a .wav name, since the refusal
                        // expected here is about replacing a sound file. Its length and rate play
                        // no part in the message.
                        writeSoundFile(folder + "/old.wav", testSignal(1, 8000, 100));
                    },
                    {"--save-chunk", "old.wav", "in.wav", "out.wav"},
                    2,
                    {"old.wav: is a sound file, which --save-chunk would replace"}},
        FailureCase{"PlotReplacingASoundFile",
                    withInput,
                    {"--response", "in.wav"},
                    2,
                    {"in.wav: is a sound file, which --response would replace"}},
        FailureCase{"TableReplacingASoundFile",
                    withInput,
                    {"--response", "r.svg", "--csv", "in.wav"},
                    2,
                    {"in.wav: is a sound file, which --csv would replace"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Sound Designer II output is refused: its resource fork, a second file,
// would not follow the output renamed into place.
INSTANTIATE_TEST_SUITE_P(
    Sd2, Failure,
    ::testing::Values(FailureCase{"ByExtension", withInput, {"in.wav", "x.sd2"}, 2, {"x.sd2", "sd2 files are not written"}},
                      FailureCase{"ByFormat",
                                  withInput,
                                  {"--format", "sd2:pcm16", "in.wav", "x"},
                                  2,
                                  {"--format 'sd2:pcm16'", "sd2 files are not written", "aiff"}},
                      FailureCase{"AsTheInputsContainer",
                                  [](const std::string& folder) {
                                      // The output is named x, with no extension and no --format,
                                      // so the container can come only from the input; that is why
                                      // this file must really be SD2. A resource fork file written
                                      // beside it is harmless to the test, because the folder is
                                      // listed after this step.
                                      writeSoundFile(folder + "/in.sd2",
                                                     testSignal(2, 44100, 1000, SF_FORMAT_SD2 | SF_FORMAT_PCM_16));
                                  },
                                  {"in.sd2", "x"},
                                  2,
                                  {"OUTPUT 'x' (the input's container)", "sd2 files are not written"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The bytes of a chunk file holding these settings.
std::function<void(const std::string&)> withChunk(std::initializer_list<float> values) {
    // Converted here and not inside the returned function, because the array behind an
    // initializer_list lives only as long as the caller's expression. The values are in the order
    // input, treble, bass: {0.5f, NAN, 0.5f} is expected to be reported as nan for Treble, and a
    // third value as Bass.
    const std::vector<unsigned char> bytes = model::chunkOf(values);
    // Built from a pair of iterators so that zero bytes survive. 0.5f is 0x3F000000, stored
    // little-endian as 00 00 00 3F, and a string made from a C pointer would end before its first
    // byte.
    return withInputAndText("bad.chunk", std::string(bytes.begin(), bytes.end()));
}

// A chunk holding a value that is not a number from 0 to 1 is refused like
// --treble nan, by every command that loads one.
INSTANTIATE_TEST_SUITE_P(
    NonFiniteChunk, Failure,
    ::testing::Values(FailureCase{"NanTrebleForARender",
                                  withChunk({0.5f, NAN, 0.5f}),
                                  {"--load-chunk", "bad.chunk", "in.wav", "out.wav"},
                                  2,
                                  {"bad.chunk: chunk file holds nan for Treble"}},
                      FailureCase{"NanInputForTheList",
                                  withChunk({NAN, 0.5f, 0.5f}),
                                  {"--load-chunk", "bad.chunk", "--list"},
                                  2,
                                  {"bad.chunk: chunk file holds nan for Input"}},
                      FailureCase{"InfiniteBassSavedAgain",
                                  withChunk({0.5f, 0.5f, -INFINITY}),
                                  {"--load-chunk", "bad.chunk", "--save-chunk", "again.chunk"},
                                  2,
                                  {"bad.chunk: chunk file holds -inf for Bass"}},
                      FailureCase{"InfiniteTrebleForAPlot",
                                  withChunk({0.5f, INFINITY, 0.5f}),
                                  {"--load-chunk", "bad.chunk", "--response", "r.svg"},
                                  2,
                                  {"bad.chunk: chunk file holds inf for Treble"}},
                      FailureCase{"TrebleAboveOne",
                                  withChunk({0.5f, 1.5f, 0.5f}),
                                  {"--load-chunk", "bad.chunk", "in.wav", "out.wav"},
                                  2,
                                  {"bad.chunk: chunk file holds 1.5 for Treble: settings must be numbers from 0 to 1"}},
                      FailureCase{"BigEndian",
                                  withInputAndText("bad.chunk", std::string("\x3f\x00\x00\x00\x3f\x4c\xcc\xcd"
                                                                            "\x3e\x99\x99\x9a", 12)),
                                  {"--load-chunk", "bad.chunk", "in.wav", "out.wav"},
                                  2,
                                  {"bad.chunk: chunk file holds its settings in big-endian byte order (input 0.5, "
                                   "treble 0.8, bass 0.3 read so): the chunk is little-endian"}},
                      FailureCase{"NanTrebleThroughVst3",
                                  withChunk({0.5f, NAN, 0.5f}),
                                  {"--plugin", vst3BundlePath(), "--load-chunk", "bad.chunk", "in.wav", "out.wav"},
                                  2,
                                  {"bad.chunk: chunk file holds nan for Treble"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Output that no measured tone rises above the 32-bit path's dither in is
// silence, an error at both precisions.
INSTANTIATE_TEST_SUITE_P(
    SilentResponse, Failure,
    ::testing::Values(FailureCase{"InputOffAt32Bits", nullptr, {"--input", "0", "--response", "r.svg"}, 1, {"silent"}},
                      FailureCase{"InputOffAt64Bits",
                                  nullptr,
                                  {"--input", "0", "--precision", "64", "--response", "r.svg"},
                                  1,
                                  {"silent"}},
                      FailureCase{"BothBandsOffAt32Bits",
                                  nullptr,
                                  {"--treble", "0", "--bass", "0", "--response", "r.svg", "--csv", "r.csv"},
                                  1,
                                  {"silent", "every measured frequency", "-144 dBFS"}},
                      FailureCase{"BothBandsOffAt64Bits",
                                  nullptr,
                                  {"--treble", "0", "--bass", "0", "--precision", "64", "--response", "r.svg"},
                                  1,
                                  {"silent"}}),
    [](const auto& info) { return std::string(info.param.name); });

using WriteFailure = SoundFolder;

// A file of the final name that was there before a failed render stays as
// it was: the half-written data never replaces it.
TEST_F(WriteFailure, KeepsTheEarlierOutput) {
    // The input must be good, so that the render gets as far as writing. The WriteFails case above
    // covers the same failure in a folder with no earlier out.wav.
    write("in.wav", stereo());
    // Short text that cannot be confused with a rendered file, so even a new header written over
    // its start would show.
    writeBytes("out.wav", "earlier result");
    // No --overwrite is given, yet the run is expected to fail only at writing: an existing OUTPUT
    // that is not the input is no reason to refuse. The limit is the one WriteFails uses.
    const ToolResult result = run({"in.wav", "out.wav"}, ToolLimits{2000});
    // Guards the meaning of the next check. A command refused up front with status 2 would leave
    // out.wav alone as well, and the test would then say nothing about a write that broke off
    // halfway.
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(readBytes("out.wav"), "earlier result");
    // Also shows that no temporary file stays behind. The parentheses round the set are needed:
    // the preprocessor does not treat braces as grouping, so the comma between the names would
    // otherwise split the macro's argument.
    EXPECT_EQ(listing(), (std::set<std::string>{"in.wav", "out.wav"}));
}

}  // namespace
}  // namespace rendertest
