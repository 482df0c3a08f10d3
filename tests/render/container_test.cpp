// The written file's container follows OUTPUT's extension; its encoding is
// --format's, else the input's PCM or float one where the container holds
// it, else the container's usual one (pcm24 where it holds that). An empty
// input gives an empty file that reads back, or a refusal.
#include "sound_fixture.h"

namespace rendertest {
namespace {

// One render and the format its output must have. Both int formats are libsndfile's, container and
// encoding joined with |, so one number checks both: SF_FORMAT_FLAC | SF_FORMAT_PCM_16 fails for a
// wrong container as well as for a wrong sample type.
struct ContainerCase {
    const char* name;
    int inputFormat;
    std::vector<std::string> options;
    const char* output;
    int expectedFormat;
};

// GoogleTest finds this through the argument's type, so it has to stay in the namespace of
// ContainerCase.
void PrintTo(const ContainerCase& c, std::ostream* out) { *out << c.name; }

class Container : public SoundFolder, public ::testing::WithParamInterface<ContainerCase> {};

TEST_P(Container, FollowsTheExtensionAndKeepsWhatItCan) {
    const ContainerCase& c = GetParam();
    // The input's name has no extension, so it gives no hint of the container. The rate is 48000
    // Hz because Opus takes it, while the 44100 Hz of errors_test.cpp is refused for Opus.
    write("in", testSignal(2, 48000, 4800, c.inputFormat));
    std::vector<std::string> args = c.options;
    // The options come first, then INPUT and OUTPUT; with no options the choice rests on the
    // output's extension and on the input's format alone.
    args.insert(args.end(), {"in", c.output});

    const ToolResult result = run(args);
    // Ends the test on failure, since there would be no output to read.
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const Sound output = read(c.output);
    // In hex the container and the encoding can be told apart: WAV with 24-bit PCM shows as 10003,
    // 1 for the container and 3 for the encoding.
    EXPECT_EQ(output.format, c.expectedFormat) << std::hex << output.format;
    EXPECT_EQ(output.channels, 2);
    // One tolerance serves every case, the lossless ones too: 3300 to 6300 frames pass.
    EXPECT_NEAR(output.frames(), 4800, 1500) << "lossy codecs may pad";
}

constexpr int kWavFloat = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
constexpr int kWav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
constexpr int kWav24 = SF_FORMAT_WAV | SF_FORMAT_PCM_24;

// The lambda at the end makes the case's name the last part of the test's name, so names must be
// unique here and hold only letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    Cases, Container,
    ::testing::Values(
        ContainerCase{"FlacTakesPcm24ForFloatInput", kWavFloat, {}, "out.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24},
        ContainerCase{"FlacKeepsPcm16Input", kWav16, {}, "out.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
        ContainerCase{"OggTakesVorbis", kWavFloat, {}, "out.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
        ContainerCase{"OpusTakesOpus", kWavFloat, {}, "out.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS},
        ContainerCase{"AiffKeepsFloat", kWavFloat, {}, "out.aiff", SF_FORMAT_AIFF | SF_FORMAT_FLOAT},
        ContainerCase{"AifIsAiff", kWav16, {}, "out.aif", SF_FORMAT_AIFF | SF_FORMAT_PCM_16},
        ContainerCase{"AuKeepsFloat", kWavFloat, {}, "out.au", SF_FORMAT_AU | SF_FORMAT_FLOAT},
        ContainerCase{"CafKeepsPcm16", kWav16, {}, "out.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16},
        ContainerCase{"CafInputIntoWav", SF_FORMAT_CAF | SF_FORMAT_FLOAT, {}, "out.wav", kWavFloat},
        ContainerCase{"ExtensionInCapitals", SF_FORMAT_CAF | SF_FORMAT_FLOAT, {}, "OUT.WAV", kWavFloat},
        ContainerCase{"FormatGivesTheEncodingOnly",
                      kWavFloat,
                      {"--format", "pcm24"},
                      "out.wav",
                      SF_FORMAT_WAV | SF_FORMAT_PCM_24},
        ContainerCase{"FormatAgreeingWithTheExtension",
                      kWavFloat,
                      {"--format", "aif:double"},
                      "out.aiff",
                      SF_FORMAT_AIFF | SF_FORMAT_DOUBLE},
        ContainerCase{"FormatContainerForANameWithoutExtension",
                      kWavFloat,
                      {"--format", "flac:pcm16"},
                      "out",
                      SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
        // Only PCM and float encodings carry over; a decoded codec gets pcm24.
        ContainerCase{"Mp3InputIntoWav", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, {}, "out.wav", kWav24},
        ContainerCase{"VorbisInputIntoWav", SF_FORMAT_OGG | SF_FORMAT_VORBIS, {}, "out.wav", kWav24},
        ContainerCase{"AlacInputIntoWav", SF_FORMAT_CAF | SF_FORMAT_ALAC_16, {}, "out.wav", kWav24},
        ContainerCase{
            "AlacInputIntoCaf", SF_FORMAT_CAF | SF_FORMAT_ALAC_24, {}, "out.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_24},
        ContainerCase{"UlawInputIntoAu", SF_FORMAT_AU | SF_FORMAT_ULAW, {}, "out.au", SF_FORMAT_AU | SF_FORMAT_PCM_24},
        ContainerCase{"Mp3InputIntoM1a", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, {}, "out.m1a",
                      SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III},
        // WAV holds 8-bit PCM as unsigned, AIFF as signed.
        ContainerCase{"WavHoldsPcm8", kWavFloat, {"--format", "pcm8"}, "out.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8},
        ContainerCase{"AiffHoldsPcm8", kWavFloat, {"--format", "pcm8"}, "out.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_S8}),
    [](const auto& info) { return std::string(info.param.name); });

class EmptyInput : public SoundFolder, public ::testing::WithParamInterface<const char*> {};

// An input without frames gives a file every reader takes, the tool
// included: header only, in every container that can be written so.
TEST_P(EmptyInput, GivesAFileThatReadsBackEmpty) {
    write("in.wav", Sound{kWavFloat, 2, 48000, {}});
    const ToolResult result = run({"--quiet", "in.wav", GetParam()});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const ToolResult back = run({"--quiet", GetParam(), "back.wav"});
    ASSERT_EQ(back.exitStatus, 0) << back.err;
    EXPECT_EQ(read("back.wav").frames(), 0);
}

INSTANTIATE_TEST_SUITE_P(Containers, EmptyInput,
                         ::testing::Values("out.flac", "out.mp3", "out.m1a", "out.ogg", "out.wav", "out.aiff",
                                           "out.caf", "out.au"),
                         [](const auto& info) { return std::string(info.param).substr(4); });

// libsndfile writes no valid Opus file without audio: refused, nothing written.
TEST_F(EmptyInput, IntoOpusIsRefused) {
    write("in.wav", Sound{kWavFloat, 2, 48000, {}});
    const ToolResult result = run({"--quiet", "in.wav", "out.opus"});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err,
              "tonnerell3-render: out.opus: an Opus file cannot be written without audio, and the input holds none\n");
    EXPECT_EQ(listing(), std::set<std::string>{"in.wav"});
}

}  // namespace
}  // namespace rendertest
