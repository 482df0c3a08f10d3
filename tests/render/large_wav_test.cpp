// A WAV output whose data passes 4 GiB (beyond the 32-bit sizes of plain WAV)
// is written as RF64 and reads back whole. The input is a sparse file and the
// output is removed as soon as it has been read, so the test needs 4.3 GB
// of disk for a few seconds only.
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>

#include "sound_fixture.h"

namespace rendertest {
namespace {

// Mono 8-bit frames; rendered to stereo doubles, 16 bytes a frame, they
// pass 4 GiB by a megabyte.
constexpr std::int64_t kFrames = (std::int64_t{1} << 28) + (1 << 16);
constexpr std::int64_t kHeaderBytes = 24;

void putBigEndian(std::array<unsigned char, kHeaderBytes>& header, int at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) header[at + i] = static_cast<unsigned char>(value >> (24 - 8 * i));
}

// An AU file of kFrames signed 8-bit samples, all zero (a hole) but the
// last, which is 0.5.
void writeSparseInput(const std::string& path) {
    std::array<unsigned char, kHeaderBytes> header{'.', 's', 'n', 'd'};
    putBigEndian(header, 4, kHeaderBytes);
    putBigEndian(header, 8, static_cast<std::uint32_t>(kFrames));
    putBigEndian(header, 12, 2);  // 8-bit linear PCM
    putBigEndian(header, 16, 8000);
    putBigEndian(header, 20, 1);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    const unsigned char last = 64;
    EXPECT_EQ(::pwrite(fd, header.data(), header.size(), 0), static_cast<ssize_t>(header.size()));
    EXPECT_EQ(::pwrite(fd, &last, 1, kHeaderBytes + kFrames - 1), 1);
    ::close(fd);
}

class LargeWav : public SoundFolder {};

TEST_F(LargeWav, PastFourGibibytesIsRf64AndReadsBackWhole) {
    const std::filesystem::space_info space = std::filesystem::space(folder());
    if (space.available < (std::uintmax_t{6} << 30)) GTEST_SKIP() << "needs 6 GB of free disk in " << folder();
    writeSparseInput(path("in.au"));

    const ToolResult result = run({"--plugin", fakePluginPath("one_input"), "--format", "double", "--block-size",
                                   "65536", "--quiet", "in.au", "out.wav"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    SF_INFO info{};
    SNDFILE* file = sf_open(path("out.wav").c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    EXPECT_EQ(info.format, SF_FORMAT_RF64 | SF_FORMAT_DOUBLE) << std::hex << info.format;
    EXPECT_EQ(info.frames, kFrames);
    double end[4] = {};
    EXPECT_EQ(sf_seek(file, info.frames - 2, SEEK_SET), info.frames - 2);
    EXPECT_EQ(sf_readf_double(file, end, 2), 2);
    sf_close(file);
    std::filesystem::remove(path("out.wav"));
    EXPECT_EQ(end[0], 0.0);
    EXPECT_EQ(end[2], 0.5);
    EXPECT_EQ(end[3], 1.0) << "the stand-in doubles the right channel";
}

}  // namespace
}  // namespace rendertest
