// The sound file writer called directly: which WAV it writes for a known and
// an unknown length, where RF64 starts, and that its PCM samples read back
// as written.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "audio/sound_file.h"

namespace render {
namespace {

class WavWriter : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "tonnerell3-writer-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // Writes ten stereo frames as pcm16 WAV, told the length given; returns
    // the format libsndfile reads back and the file's first four bytes.
    std::pair<int, std::string> writeTen(std::int64_t framesExpected) const {
        const std::string path = folder_ + "/out.wav";
        {
            SoundFileWriter writer(path, path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, framesExpected);
            const float samples[20] = {0.5f, -0.25f};
            writer.write(samples, 10);
            writer.close();
        }
        SF_INFO info{};
        SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
        EXPECT_NE(file, nullptr);
        EXPECT_EQ(info.frames, 10);
        short first[2] = {};
        EXPECT_EQ(sf_readf_short(file, first, 1), 1);
        EXPECT_EQ(first[0], 16384);
        EXPECT_EQ(first[1], -8192);
        sf_close(file);
        std::ifstream bytes(path, std::ios::binary);
        std::string magic(4, '\0');
        bytes.read(magic.data(), 4);
        return {info.format, magic};
    }

private:
    std::string folder_;
};

TEST_F(WavWriter, KnownSmallLengthIsPlainWav) {
    EXPECT_EQ(writeTen(10), std::make_pair(SF_FORMAT_WAV | SF_FORMAT_PCM_16, std::string("RIFF")));
}

// Of unknown length it starts as RF64, and libsndfile makes it a RIFF WAVE
// file again when it closes small (in WAVE_FORMAT_EXTENSIBLE form).
TEST_F(WavWriter, UnknownLengthThatEndsSmallIsWavAgain) {
    EXPECT_EQ(writeTen(SoundFileWriter::kUnknownLength),
              std::make_pair(SF_FORMAT_WAVEX | SF_FORMAT_PCM_16, std::string("RIFF")));
}

struct Rf64Case {
    const char* name;
    int format;
    std::int64_t frames;
    bool rf64;
};

void PrintTo(const Rf64Case& c, std::ostream* out) { *out << c.name; }

class Rf64Boundary : public ::testing::TestWithParam<Rf64Case> {};

// A WAV output whose data may pass 2 GiB opens as RF64, decided from the
// frames expected and the frame's size, without writing gigabytes.
TEST_P(Rf64Boundary, StartsWhereTheDataPassesTwoGibibytes) {
    const Rf64Case& c = GetParam();
    EXPECT_EQ(SoundFileWriter::opensAsRf64(c.format, 2, c.frames), c.rf64);
}

constexpr int kWav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;  // 4 bytes a stereo frame
constexpr int kWav24 = SF_FORMAT_WAV | SF_FORMAT_PCM_24;  // 6
constexpr std::int64_t kTwoGibibytes = std::int64_t{1} << 31;

INSTANTIATE_TEST_SUITE_P(
    Cases, Rf64Boundary,
    ::testing::Values(Rf64Case{"JustBelowTwoGibibytes", kWav16, kTwoGibibytes / 4 - 1, false},
                      Rf64Case{"AtTwoGibibytes", kWav16, kTwoGibibytes / 4, false},
                      Rf64Case{"OneFramePastTwoGibibytes", kWav16, kTwoGibibytes / 4 + 1, true},
                      Rf64Case{"OddFrameSizeBelow", kWav24, kTwoGibibytes / 6, false},
                      Rf64Case{"OddFrameSizePast", kWav24, kTwoGibibytes / 6 + 1, true},
                      // A plain WAV's 32-bit size would wrap to 0 here.
                      Rf64Case{"AtFourGibibytes", kWav16, 2 * kTwoGibibytes / 4, true},
                      Rf64Case{"PastFourGibibytes", kWav16, 2 * kTwoGibibytes / 4 + 1, true},
                      Rf64Case{"UnknownLength", kWav16, SoundFileWriter::kUnknownLength, true},
                      Rf64Case{"EmptyIsPlain", kWav16, 0, false},
                      Rf64Case{"OtherContainersNever", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 2 * kTwoGibibytes, false},
                      Rf64Case{"WavOfUnknownLengthInAnEncodingRf64LacksStaysWav", SF_FORMAT_WAV | SF_FORMAT_GSM610,
                               SoundFileWriter::kUnknownLength, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace render
