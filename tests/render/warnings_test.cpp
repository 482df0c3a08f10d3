// Renders that succeed but lose something say so: one warning line each on
// stderr (also with --quiet), exit status 0.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>

#include "sound_fixture.h"

namespace rendertest {
namespace {

// Each test writes an input file, runs the render tool on it and compares the whole of stderr with
// the expected text, so a missing, extra or reworded warning fails. Parameterized cases cover
// samples that are not finite and a data chunk that claims more than it holds. Two further tests
// cover clipping: one takes its expected count and peak from a float render, the other places
// single samples at and just past full scale. In every case the exit status must stay 0. The frame
// count here sizes the generated inputs and appears again, as 4096 or doubled to 8192 samples, in
// the expected texts.
constexpr long kFrames = 4096;

// The input's bytes with its data chunk claiming extraFrames more stereo
// float frames than it holds, or cut after keptFrames frames.
std::string wavWithDataSize(const std::string& bytes, long keptFrames, long extraFrames) {
    // A chunk starts with a four-byte name and a four-byte little-endian size, so the samples
    // begin at data + 8. One stereo float frame takes 2 * 4 = 8 bytes. Anything after the kept
    // frames is dropped, and the input must contain a data chunk.
    const std::size_t data = bytes.find("data");
    std::string changed = bytes.substr(0, data + 8 + static_cast<std::size_t>(keptFrames) * 8);
    // Only the claimed size is rewritten, independent of how much is kept: keptFrames 1000 with
    // extraFrames 0 claims 32768 bytes over 8000 real ones, and extraFrames 500 claims 4596 * 8 =
    // 36768.
    const std::uint32_t claimed = static_cast<std::uint32_t>((kFrames + extraFrames) * 8);
    for (int i = 0; i < 4; ++i) changed[data + 4 + i] = static_cast<char>((claimed >> (8 * i)) & 0xFF);
    return changed;
}

struct WarningCase {
    const char* name;
    std::function<void(const std::string& folder)> prepare;  // writes in.wav
    std::vector<std::string> args;
    std::string warning;  // the whole of stderr
    long outputFrames;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const WarningCase& c, std::ostream* out) { *out << c.name; }

class Warning : public SoundFolder, public ::testing::WithParamInterface<WarningCase> {};

// The input has to be written before the tool runs, since the arguments name in.wav. Comparing the
// frame count as well shows that the warning did not cost any output that could be rendered.
TEST_P(Warning, IsOneLineAndTheRenderStands) {
    const WarningCase& c = GetParam();
    c.prepare(folder());
    const ToolResult result = run(c.args);
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.err, c.warning);
    EXPECT_EQ(read("out.wav").frames(), c.outputFrames);
}

void plainInput(const std::string& folder) { writeSoundFile(folder + "/in.wav", testSignal(2, 44100, kFrames)); }

// Writes the intact file first, then reads it back and replaces it with the reshaped bytes. The
// counts are captured by value because the returned function runs later, inside the test.
std::function<void(const std::string&)> reshapedInput(long keptFrames, long extraFrames) {
    return [keptFrames, extraFrames](const std::string& folder) {
        plainInput(folder);
        writeBytesFile(folder + "/in.wav", wavWithDataSize(readFile(folder + "/in.wav"), keptFrames, extraFrames));
    };
}

void putLittleEndian(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The input as sox streams it to a pipe: its data size the placeholder
// 0x7FFFF000 and the RIFF size to match.
void soxStreamedInput(const std::string& folder) {
    plainInput(folder);
    std::string bytes = readFile(folder + "/in.wav");
    const std::size_t data = bytes.find("data");
    putLittleEndian(bytes, 4, 0x7FFFF000u + static_cast<std::uint32_t>(data));
    putLittleEndian(bytes, data + 4, 0x7FFFF000u);
    writeBytesFile(folder + "/in.wav", bytes);
}

// The input at 2 GHz, its bytes-per-second field beyond 32 bits and held at
// the largest it can say.
void gigahertzInput(const std::string& folder) {
    plainInput(folder);
    std::string bytes = readFile(folder + "/in.wav");
    putLittleEndian(bytes, 24, 2000000000u);
    putLittleEndian(bytes, 28, 0x7FFFFFFFu);
    writeBytesFile(folder + "/in.wav", bytes);
}

// A float input holding a NaN and both infinities among its samples.
void nonFiniteInput(const std::string& folder) {
    Sound sound = testSignal(2, 44100, kFrames);
    // Samples are interleaved, so even indexes are left and odd ones right: these fall in frame
    // 500 left, frame 1000 right and frame 1501 left. The expected warning counts them as 3
    // samples.
    sound.samples[1000] = std::nan("");
    sound.samples[2001] = HUGE_VAL;
    sound.samples[3002] = -HUGE_VAL;
    writeSoundFile(folder + "/in.wav", sound);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Warning,
    ::testing::Values(
        WarningCase{"NonFiniteOutput",
                    plainInput,
                    {"--plugin", fakePluginPath("nan_output"), "in.wav", "out.wav"},
                    "tonnerell3-render: warning: out.wav: 8192 samples from the plug-in are not finite (NaN or "
                    "infinite)\n",
                    kFrames},
        WarningCase{"NonFiniteOutputWhenQuiet",
                    plainInput,
                    {"--quiet", "--plugin", fakePluginPath("nan_output"), "in.wav", "out.wav"},
                    "tonnerell3-render: warning: out.wav: 8192 samples from the plug-in are not finite (NaN or "
                    "infinite)\n",
                    kFrames},
        WarningCase{"NonFiniteInput",
                    nonFiniteInput,
                    {"--quiet", "in.wav", "out.wav"},
                    "tonnerell3-render: warning: in.wav: 3 samples of the input are not finite (NaN or infinite); "
                    "the plug-in was given them as they are\n",
                    kFrames},
        WarningCase{"TruncatedInput",
                    reshapedInput(1000, 0),
                    {"in.wav", "out.wav"},
                    "tonnerell3-render: warning: in.wav: the file says it holds 4096 frames but only 1000 could be "
                    "read (short or damaged); the output has 1000\n",
                    1000},
        WarningCase{"HeaderClaimsMoreThanTheFileHolds",
                    reshapedInput(kFrames, 500),
                    {"in.wav", "out.wav"},
                    "tonnerell3-render: warning: in.wav: the file says it holds 4596 frames but only 4096 could be "
                    "read (short or damaged); the output has 4096\n",
                    kFrames},
        // Placeholders and rate fields are no claim of frames.
        WarningCase{"SoxStreamedSizeIsNoClaim", soxStreamedInput, {"--quiet", "in.wav", "out.wav"}, "", kFrames},
        WarningCase{"BytesPerSecondFieldPastItsReachIsNoClaim",
                    gigahertzInput,
                    {"--quiet", "in.wav", "out.wav"},
                    "",
                    kFrames}),
    [](const auto& info) { return std::string(info.param.name); });

using ClippingTest = SoundFolder;

// Full input gain and treble lift the signal past full scale: a float file
// keeps those samples, an integer one clips them and says how many and how
// loud (counted here from the float render, which has the same samples).
TEST_F(ClippingTest, IntegerEncodingsWarnWithTheCountAndPeak) {
    write("in.wav", testSignal(2, 44100, kFrames));
    const std::vector<std::string> loud{"--quiet", "--input", "1", "--treble", "1", "in.wav"};
    // The options and in.wav are shared by all the renders here, and the output name is appended
    // last, so the float reference and the integer files differ only in how they store the
    // samples.
    std::vector<std::string> toFloat = loud;
    toFloat.push_back("float.wav");
    const ToolResult floatResult = run(toFloat);
    ASSERT_EQ(floatResult.exitStatus, 0) << floatResult.err;
    EXPECT_EQ(floatResult.err, "");

    const Sound reference = read("float.wav");
    long beyond = 0;
    double peak = 0.0;
    for (const double sample : reference.samples) {
        // Strictly greater, as exactly 1.0 does not count as clipped. Both channels go into one
        // count and one peak.
        if (std::abs(sample) > 1.0) ++beyond;
        peak = std::max(peak, std::abs(sample));
    }
    // Without a sample past full scale the integer renders would have nothing to warn about, and
    // the comparison below would prove nothing.
    ASSERT_GT(beyond, 0);
    char peakText[16];
    // The plus sign is forced: a peak of 2.0 prints as +6.0.
    std::snprintf(peakText, sizeof peakText, "%+.1f", 20.0 * std::log10(peak));

    for (const char* name : {"out.flac", "out.aiff"}) {
        std::vector<std::string> args = loud;
        args.push_back(name);
        const std::string format = std::string(name) == "out.flac" ? "flac:pcm24" : "aiff:pcm16";
        // The option goes in front so that the input and output names stay last. The FLAC render
        // gets no format option, and its warning is expected to name pcm24.
        if (format == "aiff:pcm16") args.insert(args.begin(), {"--format", "pcm16"});
        const ToolResult result = run(args);
        ASSERT_EQ(result.exitStatus, 0) << result.err;
        EXPECT_EQ(result.err, "tonnerell3-render: warning: " + std::string(name) + ": " + std::to_string(beyond) +
                                  " samples beyond full scale were clipped (peak " + peakText + " dBFS); " + format +
                                  " cannot hold them, float or double can\n");
    }
}

struct BoundaryCase {
    const char* name;
    std::vector<float> loud;  // samples among quiet ones, left only
    const char* warning;      // the whole of stderr
};

void PrintTo(const BoundaryCase& c, std::ostream* out) { *out << c.name; }

class ClippingBoundary : public SoundFolder, public ::testing::WithParamInterface<BoundaryCase> {};

// Full scale itself fits an integer file; the next float beyond does not.
// The side-chain stand-in passes the left input to the left output exactly.
TEST_P(ClippingBoundary, CountsOnlySamplesBeyondFullScale) {
    const BoundaryCase& c = GetParam();
    Sound sound{SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 44100, std::vector<double>(2 * 1000, 0.25)};
    // Spreads the loud samples over frames 100, 110, 120 and so on, left channel only, with the
    // right one zeroed. With 1000 frames there is room for 90 of them.
    for (std::size_t i = 0; i < c.loud.size(); ++i) {
        sound.samples[2 * (100 + 10 * i)] = c.loud[i];
        sound.samples[2 * (100 + 10 * i) + 1] = 0.0;
    }
    write("in.wav", sound);
    const ToolResult result = run({"--plugin", fakePluginPath("side_chain"), "--format", "pcm16", "in.wav", "out.wav"});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.err, c.warning);
}

// The next float above 1 is about 1.00000012, roughly a millionth of a decibel over, so the peak
// rounds to +0.0 while the sample still counts. The exact 1.0 and -1.0 beside it do not, which
// leaves 1 and 2 as the counts.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClippingBoundary,
    ::testing::Values(BoundaryCase{"FullScaleBothWays", {1.0f, -1.0f, 1.0f, -1.0f}, ""},
                      BoundaryCase{"NextFloatAbove",
                                   {1.0f, std::nextafter(1.0f, 2.0f), -1.0f},
                                   "tonnerell3-render: warning: out.wav: 1 samples beyond full scale were clipped "
                                   "(peak +0.0 dBFS); wav:pcm16 cannot hold them, float or double can\n"},
                      BoundaryCase{"NextFloatBelow",
                                   {-1.0f, std::nextafter(-1.0f, -2.0f), std::nextafter(-1.0f, -2.0f)},
                                   "tonnerell3-render: warning: out.wav: 2 samples beyond full scale were clipped "
                                   "(peak +0.0 dBFS); wav:pcm16 cannot hold them, float or double can\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rendertest
