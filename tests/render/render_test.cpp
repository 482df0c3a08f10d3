// Rendering files as a user does: what comes out at the default settings,
// with a preset, in other formats, in other block sizes, and in place.
#include <cmath>
#include <cstdint>

#include "settings_chunk_model.h"
#include "sound_fixture.h"

namespace rendertest {
namespace {

constexpr int kRate = 44100;
constexpr long kFrames = 30000;  // not a multiple of any block size used
// The largest stand-in the effect uses for a zero input sample.
constexpr double kLargestZeroStandIn = 4294967295.0 * 1.18e-17;

using RenderTest = SoundFolder;

struct DefaultRenderCase {
    const char* name;
    int inputFormat;
    int channels;
    std::vector<std::string> options;
    int expectedFormat;
    double relativeTolerance;  // per sample, of the input's magnitude
    double stepTolerance = 0;  // plus this much: one step of an integer encoding kept from the input
};

// Test names (and ctest's) show the case's name, not its bytes.
void PrintTo(const DefaultRenderCase& c, std::ostream* out) { *out << c.name; }

class DefaultRender : public SoundFolder, public ::testing::WithParamInterface<DefaultRenderCase> {};

// At the default settings the effect gives back its input, up to the
// rounding of the path: on the 32-bit path a dither below one step of a
// float at the sample's size, on the 64-bit path double rounding only. A
// zero becomes the effect's tiny positive stand-in. Mono comes back on both
// channels.
TEST_P(DefaultRender, ReproducesTheInputWithinRoundingAndDither) {
    const DefaultRenderCase& c = GetParam();
    const Sound input = testSignal(c.channels, kRate, kFrames, c.inputFormat);
    write("in", input);
    const Sound written = read("in");  // as quantised by the input format
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {"in", "out"});

    const ToolResult result = run(args);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const Sound output = read("out");
    EXPECT_EQ(output.format, c.expectedFormat);
    EXPECT_EQ(output.sampleRate, kRate);
    ASSERT_EQ(output.channels, 2);
    ASSERT_EQ(output.frames(), kFrames);
    long worst = -1;
    double worstExcess = 0.0;
    for (long i = 0; i < kFrames; ++i) {
        for (int channel = 0; channel < 2; ++channel) {
            const double x = written.at(i, c.channels == 1 ? 0 : channel);
            const double y = output.at(i, channel);
            const double allowed =
                (x == 0.0 ? kLargestZeroStandIn : c.relativeTolerance * std::abs(x) + 1e-15) + c.stepTolerance;
            const double excess = std::abs(y - x) - allowed;
            if (excess > worstExcess) {
                worstExcess = excess;
                worst = i;
            }
        }
    }
    EXPECT_EQ(worst, -1) << "frame " << worst << " is off by " << worstExcess << " beyond the allowance";
}

const int kWavFloat = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
INSTANTIATE_TEST_SUITE_P(
    Paths, DefaultRender,
    ::testing::Values(
        DefaultRenderCase{"Float32Path", kWavFloat, 2, {}, kWavFloat, std::ldexp(1.0, -23)},
        DefaultRenderCase{
            "Float64PathIntoFloatFile", kWavFloat, 2, {"--precision", "64"}, kWavFloat, std::ldexp(1.0, -24)},
        DefaultRenderCase{"Float64PathIntoDoubleFile",
                          kWavFloat,
                          2,
                          {"--precision", "64", "--format", "wav:double"},
                          SF_FORMAT_WAV | SF_FORMAT_DOUBLE,
                          1e-14},
        // Without an extension on OUTPUT the input's container is kept, and
        // its encoding where that holds it.
        DefaultRenderCase{"Pcm16InputKeepsItsFormat",
                          SF_FORMAT_WAV | SF_FORMAT_PCM_16,
                          2,
                          {},
                          SF_FORMAT_WAV | SF_FORMAT_PCM_16,
                          std::ldexp(1.0, -23),
                          std::ldexp(1.0, -15)},
        DefaultRenderCase{"FlacInputKeepsItsFormat",
                          SF_FORMAT_FLAC | SF_FORMAT_PCM_24,
                          2,
                          {},
                          SF_FORMAT_FLAC | SF_FORMAT_PCM_24,
                          std::ldexp(1.0, -23),
                          std::ldexp(1.0, -23)},
        DefaultRenderCase{"AiffFloatKeepsItsFormat",
                          SF_FORMAT_AIFF | SF_FORMAT_FLOAT,
                          2,
                          {},
                          SF_FORMAT_AIFF | SF_FORMAT_FLOAT,
                          std::ldexp(1.0, -23)},
        DefaultRenderCase{
            "MonoComesOutOnBothChannels", kWavFloat, 1, {"--block-size", "333"}, kWavFloat, std::ldexp(1.0, -23)}),
    [](const auto& info) { return std::string(info.param.name); });

// The chunk file the tool reads and writes holds the plug-in's chunk bytes.
std::string chunkFile(std::initializer_list<float> values) {
    const std::vector<unsigned char> bytes = model::chunkOf(values);
    return std::string(bytes.begin(), bytes.end());
}

// A preset saved while rendering with parameters, then loaded for a second
// render, gives the same file bit for bit; the preset holds the three
// values as the plug-in's 12-byte chunk, so any host can load it.
TEST_F(RenderTest, SavedAndReloadedChunkRendersLikeTheParameters) {
    write("in.wav", testSignal(2, kRate, kFrames));
    const ToolResult saved = run({"--input", "0.45", "--treble", "0.8", "--bass", "0.3", "--save-chunk", "preset.chunk",
                                  "in.wav", "with-parameters.wav"});
    ASSERT_EQ(saved.exitStatus, 0) << saved.err;
    EXPECT_EQ(readBytes("preset.chunk"), chunkFile({0.45f, 0.8f, 0.3f}));

    const ToolResult loaded = run({"--load-chunk", "preset.chunk", "in.wav", "with-chunk.wav"});
    ASSERT_EQ(loaded.exitStatus, 0) << loaded.err;
    ASSERT_EQ(run({"in.wav", "default.wav"}).exitStatus, 0);

    EXPECT_TRUE(sameSound(read("with-chunk.wav"), read("with-parameters.wav")));
    // The settings did reach the effect.
    EXPECT_FALSE(sameSound(read("with-chunk.wav"), read("default.wav")));
}

// Options given with --load-chunk override the preset's values; a preset
// can be written without rendering anything.
TEST_F(RenderTest, OptionsOverrideALoadedChunk) {
    writeBytes("bright.chunk", chunkFile({0.5f, 0.9f, 0.2f}));
    const ToolResult result = run({"--load-chunk", "bright.chunk", "--bass", "0.6", "--save-chunk", "changed.chunk"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(readBytes("changed.chunk"), chunkFile({0.5f, 0.9f, 0.6f}));
    EXPECT_EQ(listing(), (std::set<std::string>{"bright.chunk", "changed.chunk"}));
}

// The host must hand every frame over exactly once and in order, whatever
// the block size; the effect's result does not depend on it. (Each run
// creates one effect, whose dither noise starts from the same seed in
// every fresh process, so equal output means bit for bit.)
TEST_F(RenderTest, BlockSizeDoesNotChangeTheResult) {
    write("in.wav", testSignal(2, kRate, kFrames));
    for (const char* blockSize : {"1", "512", "4096", "65536"}) {
        for (const char* precision : {"32", "64"}) {
            const std::string name = std::string("out-") + blockSize + "-" + precision + ".wav";
            const ToolResult result = run({"--treble", "0.9", "--bass", "0.2", "--block-size", blockSize, "--precision",
                                           precision, "in.wav", name});
            ASSERT_EQ(result.exitStatus, 0) << result.err;
        }
    }
    for (const char* precision : {"32", "64"}) {
        const Sound reference = read(std::string("out-512-") + precision + ".wav");
        for (const char* blockSize : {"1", "4096", "65536"})
            EXPECT_TRUE(sameSound(read(std::string("out-") + blockSize + "-" + precision + ".wav"), reference))
                << "block size " << blockSize << ", precision " << precision;
    }
}

TEST_F(RenderTest, FormatOptionChoosesContainerAndEncoding) {
    write("in.wav", testSignal(2, kRate, kFrames));
    const ToolResult result = run({"--format", "flac:pcm24", "in.wav", "out.flac"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    const Sound output = read("out.flac");
    EXPECT_EQ(output.format, SF_FORMAT_FLAC | SF_FORMAT_PCM_24);
    EXPECT_EQ(output.frames(), kFrames);
}

// With --overwrite the rendered file replaces its input, and nothing else is
// left in the folder.
TEST_F(RenderTest, OverwriteReplacesTheInput) {
    write("song.wav", testSignal(2, kRate, kFrames));
    ASSERT_EQ(run({"--treble", "1", "song.wav", "expected.wav"}).exitStatus, 0);
    const ToolResult result = run({"--treble", "1", "--overwrite", "song.wav", "song.wav"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_TRUE(sameSound(read("song.wav"), read("expected.wav")));
    EXPECT_EQ(listing(), (std::set<std::string>{"expected.wav", "song.wav"}));
}

}  // namespace
}  // namespace rendertest
