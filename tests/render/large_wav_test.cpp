// A WAV output whose data passes 4 GiB (beyond the 32-bit sizes of plain WAV)
// is written as RF64 and reads back whole; a WAV input whose data passes
// 4 GiB behind a size field of 0xFFFFFFFF (a stream) or one that wrapped is
// read to its end, or refused where its encoding cannot be. The inputs are
// sparse files and the outputs are removed as soon as they have been read,
// so a test needs a few GB of disk for a few seconds only.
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

class LargeWav : public SoundFolder {
protected:
    // Skips the test unless the folder's disk has room for its output.
    bool roomFor(std::uintmax_t gigabytes) const {
        return std::filesystem::space(folder()).available >= (gigabytes << 30);
    }

    // The format, length and last two stereo frames of the output name,
    // which is removed once read.
    struct OutputEnd {
        int format = 0;
        std::int64_t frames = 0;
        std::array<double, 4> last{};
    };
    OutputEnd readEndAndRemove(const std::string& name) const {
        OutputEnd end;
        SF_INFO info{};
        SNDFILE* file = sf_open(path(name).c_str(), SFM_READ, &info);
        EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
        if (file != nullptr) {
            end = {info.format, info.frames};
            EXPECT_EQ(sf_seek(file, info.frames - 2, SEEK_SET), info.frames - 2);
            EXPECT_EQ(sf_readf_double(file, end.last.data(), 2), 2);
            sf_close(file);
        }
        std::filesystem::remove(path(name));
        return end;
    }
};

TEST_F(LargeWav, PastFourGibibytesIsRf64AndReadsBackWhole) {
    if (!roomFor(6)) GTEST_SKIP() << "needs 6 GB of free disk in " << folder();
    writeSparseInput(path("in.au"));

    const ToolResult result = run({"--plugin", fakePluginPath("one_input"), "--format", "double", "--block-size",
                                   "65536", "--quiet", "in.au", "out.wav"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    const OutputEnd end = readEndAndRemove("out.wav");
    EXPECT_EQ(end.format, SF_FORMAT_RF64 | SF_FORMAT_DOUBLE) << std::hex << end.format;
    EXPECT_EQ(end.frames, kFrames);
    EXPECT_EQ(end.last[0], 0.0);
    EXPECT_EQ(end.last[2], 0.5);
    EXPECT_EQ(end.last[3], 1.0) << "the stand-in doubles the right channel";
}

constexpr std::int64_t kFourGibibytes = std::int64_t{1} << 32;

void putLittleEndian(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

// Makes the WAV file at path hold dataBytes of data, a hole but for the
// bytes it holds now at its start and the last 16 bytes (two doubles 0.25),
// behind a data size field of sizeField and a RIFF size to match.
void growSparse(const std::string& path, std::int64_t dataBytes, std::uint32_t sizeField) {
    std::string header = readFile(path);
    const std::size_t data = header.find("data");
    ASSERT_NE(data, std::string::npos);
    header.resize(data + 8);
    putLittleEndian(header, 4, sizeField == 0xFFFFFFFF ? sizeField : static_cast<std::uint32_t>(data + dataBytes));
    putLittleEndian(header, data + 4, sizeField);
    const int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    const double last[2] = {0.25, 0.25};
    EXPECT_EQ(::pwrite(fd, header.data(), header.size(), 0), static_cast<ssize_t>(header.size()));
    EXPECT_EQ(::ftruncate(fd, static_cast<off_t>(header.size() + dataBytes)), 0);
    EXPECT_EQ(::pwrite(fd, last, sizeof last, static_cast<off_t>(header.size() + dataBytes - sizeof last)),
              static_cast<ssize_t>(sizeof last));
    ::close(fd);
}

struct PastSizeCase {
    const char* name;
    std::uint32_t sizeField;  // of 4 GiB and 64 KiB of data
};

void PrintTo(const PastSizeCase& c, std::ostream* out) { *out << c.name; }

class WavPastItsSize : public LargeWav, public ::testing::WithParamInterface<PastSizeCase> {};

// Stereo doubles, 16 bytes a frame, as ffmpeg streams them (0xFFFFFFFF) or as
// a writer counting in 32 bits leaves them (the size less 4 GiB): every
// frame is rendered, up to the last one, and no warning is given.
TEST_P(WavPastItsSize, IsReadToTheEndOfItsData) {
    if (!roomFor(2)) GTEST_SKIP() << "needs 2 GB of free disk in " << folder();
    constexpr std::int64_t kDataBytes = kFourGibibytes + (1 << 16);
    write("in.wav", Sound{SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 2, 8000, {0.0, 0.0}});
    growSparse(path("in.wav"), kDataBytes, GetParam().sizeField);

    const ToolResult result = run({"--plugin", fakePluginPath("side_chain"), "--format", "pcm8", "--block-size",
                                   "65536", "--quiet", "in.wav", "out.au"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const OutputEnd end = readEndAndRemove("out.au");
    EXPECT_EQ(end.frames, kDataBytes / 16);
    EXPECT_EQ(end.last[2], 0.25);
    EXPECT_EQ(end.last[3], 0.5) << "the stand-in doubles the right channel";
}

INSTANTIATE_TEST_SUITE_P(Cases, WavPastItsSize,
                         ::testing::Values(PastSizeCase{"StreamedSizeUnknown", 0xFFFFFFFF},
                                           PastSizeCase{"SizeWrappedPastFourGibibytes", 1 << 16}),
                         [](const auto& info) { return std::string(info.param.name); });

// IMA ADPCM has no fixed frame size to read on by: refused before any work,
// saying how much would be lost (libsndfile itself opens no such file with
// a size of 0xFFFFFFFF).
TEST_F(LargeWav, PastItsSizeInACompressedEncodingIsRefusedWithWhatWouldBeLost) {
    write("in.wav", testSignal(1, 8000, 4000, SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM));
    growSparse(path("in.wav"), kFourGibibytes + 4096, 4096);
    const ToolResult result = run({"--quiet", "in.wav", "out.wav"});
    EXPECT_EQ(result.exitStatus, 1) << result.err;
    EXPECT_EQ(result.err,
              "tonnerell3-render: in.wav: 4294967296 bytes of audio past the length the WAV header gives (its 32-bit sizes "
              "end at 4 GiB) cannot be read in this encoding: convert the file to RF64 or W64 first\n");
    EXPECT_EQ(listing(), std::set<std::string>{"in.wav"});
}

}  // namespace
}  // namespace rendertest
