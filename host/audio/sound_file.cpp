#include "audio/sound_file.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "cli/errors.h"
#include "files/pipe_input.h"

namespace render {
namespace {

// got, the frames a read returned, unless it fell short of wanted through
// an error rather than the end of the file. Throws RuntimeError naming path.
std::int64_t framesRead(SNDFILE* file, const std::string& path, sf_count_t got, std::int64_t wanted) {
    if (got < wanted && sf_error(file) != SF_ERR_NO_ERROR)
        throw RuntimeError(aboutFile(path, std::string("read error: ") + sf_strerror(file)));
    return got;
}

// Bytes of one frame in uncompressed encodings; 0 for the others.
int bytesPerFrame(const SF_INFO& info) {
    switch (info.format & SF_FORMAT_SUBMASK) {
        case SF_FORMAT_PCM_S8:
        case SF_FORMAT_PCM_U8:
        case SF_FORMAT_ULAW:
        case SF_FORMAT_ALAW:
            return info.channels;
        case SF_FORMAT_PCM_16:
            return 2 * info.channels;
        case SF_FORMAT_PCM_24:
            return 3 * info.channels;
        case SF_FORMAT_PCM_32:
        case SF_FORMAT_FLOAT:
            return 4 * info.channels;
        case SF_FORMAT_DOUBLE:
            return 8 * info.channels;
        default:
            return 0;
    }
}

// libsndfile notes a chunk whose size runs past the end of the file as
// "data : 1411200 (should be 99956)" in its log; the largest such shortfall
// is what is missing at the end.
std::int64_t missingBytes(SNDFILE* file) {
    char log[8192] = {};
    sf_command(file, SFC_GET_LOG_INFO, log, sizeof log);
    std::int64_t missing = 0;
    for (const char* at = std::strstr(log, "(should be "); at != nullptr; at = std::strstr(at + 1, "(should be ")) {
        const char* lineStart = at;
        while (lineStart > log && lineStart[-1] != '\n') --lineStart;
        const char* colon = std::strchr(lineStart, ':');
        if (colon == nullptr || colon > at) continue;
        const long long claimed = std::strtoll(colon + 1, nullptr, 10);
        const long long actual = std::strtoll(at + std::strlen("(should be "), nullptr, 10);
        // 0xFFFFFFFF is a streamed file's "size unknown", not a claim.
        if (claimed == 0xFFFFFFFFLL) continue;
        if (claimed > actual) missing = std::max<std::int64_t>(missing, claimed - actual);
    }
    return missing;
}

// The width of the PCM encodings whose rounding the tool does itself; 0 for
// the others.
int pcmBits(int format) {
    switch (format & SF_FORMAT_SUBMASK) {
        case SF_FORMAT_PCM_S8:
        case SF_FORMAT_PCM_U8:
            return 8;
        case SF_FORMAT_PCM_16:
            return 16;
        case SF_FORMAT_PCM_24:
            return 24;
        case SF_FORMAT_PCM_32:
            return 32;
        default:
            return 0;
    }
}

// A plain WAV file's sizes are 32-bit: its data must end below 4 GiB. Half
// of that is taken for certain, as the frame counts of compressed inputs
// are estimates; a larger file that ends up below 4 GiB is made plain WAV
// by libsndfile.
constexpr std::int64_t kLargestWavData = std::int64_t{1} << 31;

// The format to open: a WAV file that may outgrow its 32-bit sizes becomes
// RF64 (where RF64 holds the encoding), which libsndfile is told to write
// as plain WAV should it end up small after all.
bool needsRf64(int format, int channels, std::int64_t framesExpected) {
    if ((format & SF_FORMAT_TYPEMASK) != SF_FORMAT_WAV) return false;
    SF_INFO info{};
    info.format = format;
    info.channels = channels;
    const int frameBytes = bytesPerFrame(info);
    if (framesExpected >= 0 && frameBytes > 0 && framesExpected <= kLargestWavData / frameBytes) return false;
    info.format = SF_FORMAT_RF64 | (format & SF_FORMAT_SUBMASK);
    info.samplerate = 48000;
    return sf_format_check(&info) != 0;
}

}  // namespace

SoundFileReader::SoundFileReader(const std::string& path) : path_(path) {
    std::error_code error;
    if (isPipeInput(path)) {
        file_ = sf_open_fd(copyPipeInput(path), SFM_READ, &info_, SF_TRUE);
    } else {
        if (!std::filesystem::exists(path, error)) throw RuntimeError(aboutFile(path, "cannot open: no such file"));
        if (std::filesystem::is_directory(path, error))
            throw RuntimeError(aboutFile(path, "is a folder, not a sound file"));
        file_ = sf_open(path.c_str(), SFM_READ, &info_);
    }
    if (file_ == nullptr)
        throw RuntimeError(
            aboutFile(path, std::string("unsupported or unreadable sound file: ") + sf_strerror(nullptr)));
    // A file streamed without its length (FLAC written to a pipe): read to its end.
    lengthKnown_ = info_.frames != SF_COUNT_MAX;
    if (!lengthKnown_) info_.frames = 0;
    claimedFrames_ = info_.frames;
    const int frameBytes = bytesPerFrame(info_);
    // A frame cut in half at the end counts as missing.
    if (frameBytes > 0) claimedFrames_ += (missingBytes(file_) + frameBytes - 1) / frameBytes;
}

SoundFileReader::~SoundFileReader() { sf_close(file_); }

// A stream without its length ends where libsndfile's FLAC decoder finds no
// next frame, which it reports as lost sync: the end, not an error.
std::int64_t SoundFileReader::read(float* interleaved, std::int64_t frames) {
    const sf_count_t got = sf_readf_float(file_, interleaved, frames);
    return lengthKnown_ ? framesRead(file_, path_, got, frames) : got;
}

std::int64_t SoundFileReader::read(double* interleaved, std::int64_t frames) {
    const sf_count_t got = sf_readf_double(file_, interleaved, frames);
    return lengthKnown_ ? framesRead(file_, path_, got, frames) : got;
}

SoundFileWriter::SoundFileWriter(const std::string& path, const std::string& shownPath, int format, int channels,
                                 int sampleRate, std::int64_t framesExpected)
    : shownPath_(shownPath), channels_(channels), pcmBits_(pcmBits(format)) {
    const bool rf64 = needsRf64(format, channels, framesExpected);
    SF_INFO info{};
    info.format = rf64 ? SF_FORMAT_RF64 | (format & SF_FORMAT_SUBMASK) : format;
    info.channels = channels;
    info.samplerate = sampleRate;
    if (!sf_format_check(&info))
        fail("the output format cannot hold " + std::to_string(channels) + " channels at " +
             std::to_string(sampleRate) + " Hz");
    file_ = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file_ == nullptr) fail(std::string("cannot write: ") + sf_strerror(nullptr));
    if (rf64) sf_command(file_, SFC_RF64_AUTO_DOWNGRADE, nullptr, SF_TRUE);
    // The effect may exceed full scale; fixed-point files clip instead of
    // wrapping (PCM is clipped before it gets here).
    sf_command(file_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    // The peak chunk carries the time of writing; without it the same render
    // gives the same file.
    sf_command(file_, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
}

SoundFileWriter::~SoundFileWriter() {
    if (file_ != nullptr) sf_close(file_);
}

// libsndfile's own conversion of PCM floors where clipping is on (1.2.0),
// and scales by 2^15 - 1 where it is off: the tool rounds and clips itself
// and hands over integers at the 32-bit scale of libsndfile's int calls.
template <typename Sample>
void SoundFileWriter::writeIntegers(const Sample* interleaved, std::int64_t frames) {
    const std::size_t count = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels_);
    if (integers_.size() < count) integers_.resize(count);
    const double scale = std::ldexp(1.0, pcmBits_ - 1);
    const double lowest = -scale;
    const double highest = scale - 1.0;
    const int shift = 32 - pcmBits_;
    for (std::size_t i = 0; i < count; ++i) {
        const double value = static_cast<double>(interleaved[i]) * scale;
        // NaN becomes silence; everything else is clipped to the range.
        const double clipped = std::isnan(value) ? 0.0 : std::min(std::max(value, lowest), highest);
        const auto level = static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lrint(clipped)));
        integers_[i] = static_cast<int>(level << shift);
    }
    if (sf_writef_int(file_, integers_.data(), frames) != frames) fail(std::string("write error: ") + sf_strerror(file_));
}

void SoundFileWriter::write(const float* interleaved, std::int64_t frames) {
    if (pcmBits_ > 0) return writeIntegers(interleaved, frames);
    if (sf_writef_float(file_, interleaved, frames) != frames) fail(std::string("write error: ") + sf_strerror(file_));
}

void SoundFileWriter::write(const double* interleaved, std::int64_t frames) {
    if (pcmBits_ > 0) return writeIntegers(interleaved, frames);
    if (sf_writef_double(file_, interleaved, frames) != frames) fail(std::string("write error: ") + sf_strerror(file_));
}

void SoundFileWriter::close() {
    SNDFILE* file = file_;
    file_ = nullptr;
    const int error = sf_close(file);
    if (error != 0) fail(std::string("write error: ") + sf_error_number(error));
}

void SoundFileWriter::fail(const std::string& what) const { throw RuntimeError(aboutFile(shownPath_, what)); }

}  // namespace render
