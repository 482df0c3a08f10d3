// The sound file writer called directly: which WAV it writes for a known and
// an unknown length, and that its PCM samples read back as written.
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

}  // namespace
}  // namespace render
