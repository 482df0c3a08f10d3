// Output format planning and resolution, called directly: what the command
// line settles from OUTPUT's name and --format, what a given input then
// becomes, and the refusals with the words they use.
#include <gtest/gtest.h>
#include <sndfile.h>

#include "audio/output_format.h"
#include "cli/errors.h"

namespace render {
namespace {

// One row of what a plan must hold. A container or encoding of 0 means the command line left it
// open, to be settled later from the input's format.
struct PlanCase {
    const char* name;
    const char* format;  // --format, "" when not given
    const char* output;
    int container;
    int encoding;
    const char* containerName;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const PlanCase& c, std::ostream* out) { *out << c.name; }

class Plan : public ::testing::TestWithParam<PlanCase> {};

TEST_P(Plan, SettlesWhatTheNameAndFormatSay) {
    const PlanCase& c = GetParam();
    const OutputFormatPlan plan = planOutputFormat(c.format, c.output);
    EXPECT_EQ(plan.container, c.container);
    EXPECT_EQ(plan.encoding, c.encoding);
    EXPECT_EQ(plan.name, c.containerName);
}

// The container's name follows the extension when there is one: "vorbis" with out.opus changes the
// encoding to Vorbis but the name stays "opus". An alias is reported by its main name, so AIF
// gives "aiff". The lambda turns each row's name into part of a test name, so names must be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Names, Plan,
    ::testing::Values(
        PlanCase{"ExtensionAlone", "", "out.wav", SF_FORMAT_WAV, 0, "wav"},
        PlanCase{"ExtensionNamingACodec", "", "out.opus", SF_FORMAT_OGG, SF_FORMAT_OPUS, "opus"},
        PlanCase{"ExtensionInCapitals", "", "dir.d/OUT.FLAC", SF_FORMAT_FLAC, 0, "flac"},
        PlanCase{"NothingGiven", "", "out", 0, 0, ""},
        PlanCase{"EncodingOnly", "pcm24", "out", 0, SF_FORMAT_PCM_24, ""},
        PlanCase{"ContainerForANameWithoutExtension", "flac:pcm16", "out", SF_FORMAT_FLAC, SF_FORMAT_PCM_16, "flac"},
        PlanCase{"AliasAgreeingWithTheExtension", "AIF:Double", "out.aiff", SF_FORMAT_AIFF, SF_FORMAT_DOUBLE, "aiff"},
        PlanCase{"EncodingOverridesTheCodecOfTheName", "vorbis", "out.opus", SF_FORMAT_OGG, SF_FORMAT_VORBIS, "opus"}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusalCase {
    const char* name;
    const char* format;
    const char* output;
    const char* message;  // the start of the message, or all of it
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

// Kept apart from Plan because each suite is instantiated with rows of its own type.
class PlanRefusal : public ::testing::TestWithParam<RefusalCase> {};

// Only UsageError is caught, so an exception of another type fails the test. rfind with position 0
// can match only at the start, which makes this a prefix comparison.
TEST_P(PlanRefusal, NamesWhatIsWrong) {
    const RefusalCase& c = GetParam();
    try {
        planOutputFormat(c.format, c.output);
        FAIL() << "accepted";
    } catch (const UsageError& error) {
        EXPECT_EQ(std::string(error.what()).rfind(c.message, 0), 0u) << error.what();
    }
}

// Messages that end in an open parenthesis stop before the text that follows, so these rows do not
// fix its wording. The last row is refused with no input format at hand: the pairing of container
// and encoding is already tried at planning, for stereo.
INSTANTIATE_TEST_SUITE_P(
    Names, PlanRefusal,
    ::testing::Values(
        RefusalCase{"UnknownExtension", "", "out.xyz", "OUTPUT 'out.xyz': unknown file name extension '.xyz'"},
        RefusalCase{"UnknownContainer", "mp4:pcm16", "out", "--format 'mp4:pcm16': unknown container 'mp4' ("},
        RefusalCase{"UnknownEncoding", "pcm12", "out.wav", "--format 'pcm12': unknown encoding 'pcm12' ("},
        RefusalCase{"ContainerAgainstTheExtension", "wav:pcm16", "out.flac",
                    "--format 'wav:pcm16' asks for the container wav but OUTPUT 'out.flac' names the container "
                    "flac by its extension"},
        RefusalCase{"Sd2ContainerAlone", "sd2", "out", "--format 'sd2': sd2 files are not written"},
        RefusalCase{"EncodingTheContainerCannotHold", "vorbis", "out.wav",
                    "--format 'vorbis': wav cannot hold vorbis samples in stereo"}),
    [](const auto& info) { return std::string(info.param.name); });

// A libsndfile format is container bits joined with encoding bits. Each call plans first, then
// fills what the plan left at 0 from the input: 16-bit PCM passes from WAV to FLAC unchanged
// because FLAC can hold it.
TEST(ResolveOutputFormat, KeepsTheInputsEncodingWhereTheContainerHoldsIt) {
    const int wav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    const int wavFloat = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    EXPECT_EQ(resolveOutputFormat(planOutputFormat("", "out.flac"), wav16, 48000, "out.flac"),
              SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
    // FLAC holds no floats: its usual encoding, the widest PCM it takes.
    EXPECT_EQ(resolveOutputFormat(planOutputFormat("", "out.flac"), wavFloat, 48000, "out.flac"),
              SF_FORMAT_FLAC | SF_FORMAT_PCM_24);
    // The Ogg plan has no encoding and the input's float samples do not fit there, so the
    // container's usual encoding, Vorbis, is taken.
    EXPECT_EQ(resolveOutputFormat(planOutputFormat("", "out.ogg"), wavFloat, 48000, "out.ogg"),
              SF_FORMAT_OGG | SF_FORMAT_VORBIS);
    // No container in the plan: the input's.
    EXPECT_EQ(resolveOutputFormat(planOutputFormat("", "out"), SF_FORMAT_CAF | SF_FORMAT_DOUBLE, 48000, "out"),
              SF_FORMAT_CAF | SF_FORMAT_DOUBLE);
    // WAV keeps 8-bit PCM unsigned.
    EXPECT_EQ(resolveOutputFormat(planOutputFormat("pcm8", "out.wav"), wavFloat, 48000, "out.wav"),
              SF_FORMAT_WAV | SF_FORMAT_PCM_U8);
}

// Planning knows no sample rate, so out.opus is accepted there, and the refusal can come only once
// the input's 44100 Hz is passed in. Opus takes 48000 Hz but not 44100 Hz.
TEST(ResolveOutputFormat, RefusesARateTheCodecCannotTake) {
    try {
        resolveOutputFormat(planOutputFormat("", "out.opus"), SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, "out.opus");
        FAIL() << "accepted";
    } catch (const UsageError& error) {
        EXPECT_STREQ(error.what(), "out.opus: opus files cannot hold opus in stereo at 44100 Hz");
    }
}

// The container bits stay WAV for every encoding, including pairings such as Opus that are not
// real WAV files, so the answer has to depend on the encoding alone.
TEST(OutputFormatNames, ClippingAndNamesFollowTheEncoding) {
    for (const int kept :
         {SF_FORMAT_FLOAT, SF_FORMAT_DOUBLE, SF_FORMAT_VORBIS, SF_FORMAT_OPUS, SF_FORMAT_MPEG_LAYER_III})
        EXPECT_FALSE(clipsAtFullScale(SF_FORMAT_WAV | kept)) << std::hex << kept;
    // Integer PCM has a fixed largest value, and the companded, ADPCM and ALAC encodings here are
    // likewise expected to clip at full scale.
    for (const int clipped : {SF_FORMAT_PCM_U8, SF_FORMAT_PCM_16, SF_FORMAT_PCM_24, SF_FORMAT_PCM_32, SF_FORMAT_ULAW,
                              SF_FORMAT_IMA_ADPCM, SF_FORMAT_ALAC_16})
        EXPECT_TRUE(clipsAtFullScale(SF_FORMAT_WAV | clipped)) << std::hex << clipped;
    EXPECT_EQ(formatName(SF_FORMAT_WAV | SF_FORMAT_PCM_U8), "wav:pcm8");
    // The format number holds the same Ogg bits for every Ogg extension, so the name here is
    // "oga", while a plan made from out.opus keeps "opus".
    EXPECT_EQ(formatName(SF_FORMAT_OGG | SF_FORMAT_OPUS), "oga:opus");
}

}  // namespace
}  // namespace render
