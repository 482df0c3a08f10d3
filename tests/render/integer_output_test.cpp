// Integer outputs are rounded to the nearest step (ties to even) and clipped,
// at the scale libsndfile reads them with, in every container: a sample
// read from an integer file is written back as the same integer.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "sound_fixture.h"

namespace rendertest {
namespace {

// The whole file as libsndfile's 32-bit integers, interleaved.
std::vector<int> readIntegers(const std::string& path, SF_INFO& info) {
    info = {};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) {
        ADD_FAILURE() << path << ": " << sf_strerror(nullptr);
        return {};
    }
    std::vector<int> samples(static_cast<std::size_t>(info.frames * info.channels));
    EXPECT_EQ(sf_readf_int(file, samples.data(), info.frames), info.frames);
    sf_close(file);
    return samples;
}

// Input values in steps of the output encoding, and what each becomes: the
// stand-in plug-in passes the left channel as it is and doubles it on the
// right, so both are checked.
struct Step {
    double in;
    long left, right;
};
constexpr Step kSteps[] = {
    {0.6, 1, 1},   {0.99, 1, 2},     {100.7, 101, 201}, {-0.4, 0, -1},   {1.5, 2, 3},
    {2.5, 2, 5},   {-1.5, -2, -3},   {-2.5, -2, -5},    {0.25, 0, 0},    {-100.7, -101, -201},
    {1e12, 2000000000000, 2000000000000}, {-1e12, -2000000000000, -2000000000000},  // far beyond full scale
};

struct IntegerCase {
    const char* name;
    const char* output;
    const char* encoding;
    int bits;
};

void PrintTo(const IntegerCase& c, std::ostream* out) { *out << c.name; }

class IntegerOutput : public SoundFolder, public ::testing::WithParamInterface<IntegerCase> {};

TEST_P(IntegerOutput, IsRoundedToTheNearestStepAndClipped) {
    const IntegerCase& c = GetParam();
    const double step = std::ldexp(1.0, 1 - c.bits);
    const long highest = (1L << (c.bits - 1)) - 1;
    const auto expected = [highest](long value) { return std::clamp(value, -highest - 1, highest); };
    Sound input{SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 1, 48000, {}};
    for (const Step& s : kSteps) input.samples.push_back(s.in * step);
    write("in.wav", input);

    const ToolResult result =
        run({"--plugin", fakePluginPath("one_input"), "--format", c.encoding, "--quiet", "in.wav", c.output});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    SF_INFO info{};
    const std::vector<int> output = readIntegers(path(c.output), info);
    ASSERT_EQ(output.size(), 2 * std::size(kSteps));
    const int shift = 32 - c.bits;
    for (std::size_t i = 0; i < std::size(kSteps); ++i) {
        const Step& s = kSteps[i];
        EXPECT_EQ(output[2 * i] >> shift, expected(s.left)) << s.in << " steps, left";
        EXPECT_EQ(output[2 * i + 1] >> shift, expected(s.right)) << s.in << " steps, right (doubled)";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, IntegerOutput,
                         ::testing::Values(IntegerCase{"WavPcm8", "out.wav", "pcm8", 8},
                                           IntegerCase{"WavPcm16", "out.wav", "pcm16", 16},
                                           IntegerCase{"WavPcm24", "out.wav", "pcm24", 24},
                                           IntegerCase{"WavPcm32", "out.wav", "pcm32", 32},
                                           IntegerCase{"AiffPcm8", "out.aiff", "pcm8", 8},
                                           IntegerCase{"AiffPcm16", "out.aiff", "pcm16", 16},
                                           IntegerCase{"AuPcm24", "out.au", "pcm24", 24},
                                           IntegerCase{"CafPcm16", "out.caf", "pcm16", 16},
                                           IntegerCase{"W64Pcm24", "out.w64", "pcm24", 24},
                                           IntegerCase{"Rf64Pcm16", "out.rf64", "pcm16", 16},
                                           IntegerCase{"Rf64Pcm32", "out.rf64", "pcm32", 32},
                                           IntegerCase{"FlacPcm8", "out.flac", "pcm8", 8},
                                           IntegerCase{"FlacPcm16", "out.flac", "pcm16", 16},
                                           IntegerCase{"FlacPcm24", "out.flac", "pcm24", 24}),
                         [](const auto& info) { return std::string(info.param.name); });

struct DefaultRenderCase {
    const char* name;
    int encoding;
    std::vector<std::string> options;
    int largestDifference;  // in steps of the encoding
};

void PrintTo(const DefaultRenderCase& c, std::ostream* out) { *out << c.name; }

class IntegerRoundTrip : public SoundFolder, public ::testing::WithParamInterface<DefaultRenderCase> {};

// At the default settings Tonnerell3 gives its input back up to rounding:
// exactly at 64 bits, within one step and without bias at 32 (the dither).
TEST_P(IntegerRoundTrip, GivesTheInputBackAtTheDefaultSettings) {
    const DefaultRenderCase& c = GetParam();
    write("in.wav", testSignal(2, 44100, 44100, SF_FORMAT_WAV | c.encoding));
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {"--quiet", "in.wav", "out.wav"});
    const ToolResult result = run(args);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    SF_INFO inInfo{}, outInfo{};
    const std::vector<int> in = readIntegers(path("in.wav"), inInfo);
    const std::vector<int> out = readIntegers(path("out.wav"), outInfo);
    ASSERT_EQ(outInfo.format, inInfo.format);
    ASSERT_EQ(in.size(), out.size());
    const int shift = c.encoding == SF_FORMAT_PCM_16 ? 16 : 8;
    long largest = 0, sum = 0, differing = 0;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const long difference = (out[i] >> shift) - (in[i] >> shift);
        largest = std::max(largest, std::abs(difference));
        sum += difference;
        differing += difference != 0;
    }
    EXPECT_LE(largest, c.largestDifference);
    // Floored output was a fifth of the samples one step low: a mean of -0.2.
    EXPECT_LT(std::abs(static_cast<double>(sum)) / static_cast<double>(in.size()), 0.01)
        << differing << " of " << in.size() << " samples differ, " << sum << " steps in all";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IntegerRoundTrip,
    ::testing::Values(DefaultRenderCase{"Pcm16At64Bits", SF_FORMAT_PCM_16, {"--precision", "64"}, 0},
                      DefaultRenderCase{"Pcm24At64Bits", SF_FORMAT_PCM_24, {"--precision", "64"}, 0},
                      DefaultRenderCase{"Pcm16At32Bits", SF_FORMAT_PCM_16, {}, 1},
                      DefaultRenderCase{"Pcm24At32Bits", SF_FORMAT_PCM_24, {}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rendertest
