#include "audio/sound_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "audio/wav_data_extent.h"
#include "cli/errors.h"
#include "files/pipe_input.h"

namespace render {

// A WAV file's data alone, from its start to where the file says it really
// ends, which libsndfile reads as a raw file through its virtual I/O.
class WavDataView {
public:
    explicit WavDataView(int fd) : fd_(fd) {}
    ~WavDataView() { ::close(fd_); }
    WavDataView(const WavDataView&) = delete;
    WavDataView& operator=(const WavDataView&) = delete;

    int fd() const { return fd_; }
    void show(std::int64_t offset, std::int64_t length) {
        offset_ = offset;
        length_ = length;
    }

    static SF_VIRTUAL_IO* io() {
        static SF_VIRTUAL_IO calls{&length, &seek, &read, &write, &tell};
        return &calls;
    }

private:
    static WavDataView& of(void* view) { return *static_cast<WavDataView*>(view); }
    static sf_count_t length(void* view) { return of(view).length_; }
    static sf_count_t tell(void* view) { return of(view).position_; }
    static sf_count_t seek(sf_count_t offset, int whence, void* view) {
        WavDataView& v = of(view);
        const sf_count_t from = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? v.position_ : v.length_;
        if (from + offset < 0) return -1;
        v.position_ = from + offset;
        return v.position_;
    }
    static sf_count_t read(void* into, sf_count_t count, void* view) {
        WavDataView& v = of(view);
        const sf_count_t wanted = std::max<sf_count_t>(0, std::min(count, v.length_ - v.position_));
        sf_count_t done = 0;
        while (done < wanted) {
            const ssize_t got = ::pread(v.fd_, static_cast<char*>(into) + done, static_cast<std::size_t>(wanted - done),
                                        static_cast<off_t>(v.offset_ + v.position_ + done));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            done += got;
        }
        v.position_ += done;
        return done;
    }
    static sf_count_t write(const void*, sf_count_t, void*) { return 0; }

    int fd_;
    std::int64_t offset_ = 0;
    std::int64_t length_ = 0;
    std::int64_t position_ = 0;
};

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

// The data sizes that writers of streams put in a WAV header before they
// know the length: a claim of no real length.
bool placeholderSize(long long claimed) { return claimed == 0xFFFFFFFFLL || claimed == 0x7FFFF000LL; }

// libsndfile notes a chunk whose size runs past the end of the file as
// "data : 1411200 (should be 99956)" in its log; the largest such shortfall
// is what is missing at the end. A streamed WAV's placeholder sizes (ffmpeg:
// 0xFFFFFFFF, sox: 0x7FFFF000 for its data, and its RIFF size to match)
// claim nothing, and a rate field's mismatch ("Bytes/sec", which wraps at
// very high rates) is no size.
std::int64_t missingBytes(SNDFILE* file) {
    char log[8192] = {};
    sf_command(file, SFC_GET_LOG_INFO, log, sizeof log);
    struct Claim {
        std::string label;
        long long claimed, actual;
    };
    std::vector<Claim> claims;
    bool streamed = false;
    for (const char* at = std::strstr(log, "(should be "); at != nullptr; at = std::strstr(at + 1, "(should be ")) {
        const char* lineStart = at;
        while (lineStart > log && lineStart[-1] != '\n') --lineStart;
        const char* colon = std::strchr(lineStart, ':');
        if (colon == nullptr || colon > at) continue;
        std::string label(lineStart, colon);
        label.erase(0, label.find_first_not_of(' '));
        label.erase(label.find_last_not_of(' ') + 1);
        const long long claimed = std::strtoll(colon + 1, nullptr, 10);
        if (label == "data" && placeholderSize(claimed)) streamed = true;
        claims.push_back({label, claimed, std::strtoll(at + std::strlen("(should be "), nullptr, 10)});
    }
    std::int64_t missing = 0;
    for (const Claim& claim : claims) {
        if (claim.claimed == 0xFFFFFFFFLL || claim.label.find("/sec") != std::string::npos) continue;
        if (streamed && (claim.label == "data" || claim.label == "RIFF")) continue;
        if (claim.claimed > claim.actual) missing = std::max<std::int64_t>(missing, claim.claimed - claim.actual);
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

}  // namespace

SoundFileReader::SoundFileReader(const std::string& path, const RawInputLayout& raw) : path_(path) {
    std::error_code error;
    if (raw.encoding != 0) {
        info_.format = SF_FORMAT_RAW | raw.encoding | SF_ENDIAN_LITTLE;
        info_.samplerate = raw.sampleRate;
        info_.channels = raw.channels;
    }
    int kept = -1;  // a second handle on a piped input's copy, for a look at its header
    if (isPipeInput(path)) {
        const int copy = copyPipeInput(path, raw.encoding != 0);
        kept = ::fcntl(copy, F_DUPFD_CLOEXEC, 0);
        file_ = sf_open_fd(copy, SFM_READ, &info_, SF_TRUE);
    } else {
        if (!std::filesystem::exists(path, error)) throw RuntimeError(aboutFile(path, "cannot open: no such file"));
        if (std::filesystem::is_directory(path, error))
            throw RuntimeError(aboutFile(path, "is a folder, not a sound file"));
        file_ = sf_open(path.c_str(), SFM_READ, &info_);
    }
    std::unique_ptr<WavDataView> view = kept >= 0 ? std::make_unique<WavDataView>(kept) : nullptr;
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

    const int container = info_.format & SF_FORMAT_TYPEMASK;
    if (container != SF_FORMAT_WAV && container != SF_FORMAT_WAVEX) return;
    if (!view) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        view = std::make_unique<WavDataView>(fd);
    }
    try {
        readPastSizeField(std::move(view));
    } catch (...) {
        sf_close(file_);
        throw;
    }
}

// libsndfile reads a WAV file's data no further than its 32-bit size
// field says: the rest of a longer one is read here as raw samples of the
// same encoding.
void SoundFileReader::readPastSizeField(std::unique_ptr<WavDataView> view) {
    const std::optional<WavDataExtent> extent = wavDataPastItsSize(view->fd());
    if (!extent) return;
    const int frameBytes = bytesPerFrame(info_);
    if (frameBytes == 0) {
        throw RuntimeError(aboutFile(
            path_, std::to_string(extent->bytes - extent->declared) +
                       " bytes of audio past the length the WAV header gives (its 32-bit sizes end at 4 GiB) "
                       "cannot be read in this encoding: convert the file to RF64 or W64 first"));
    }
    view->show(extent->offset, extent->bytes);
    SF_INFO raw{};
    raw.samplerate = info_.samplerate;
    raw.channels = info_.channels;
    raw.format = SF_FORMAT_RAW | (info_.format & SF_FORMAT_SUBMASK) | SF_ENDIAN_LITTLE;
    SNDFILE* data = sf_open_virtual(WavDataView::io(), SFM_READ, &raw, view.get());
    if (data == nullptr)
        throw RuntimeError(aboutFile(path_, std::string("cannot read past the WAV header's length: ") +
                                                sf_strerror(nullptr)));
    sf_close(file_);
    file_ = data;
    view_ = std::move(view);
    info_.frames = raw.frames;
    lengthKnown_ = true;
    // A frame cut in half at the end counts as missing.
    claimedFrames_ = (extent->bytes + frameBytes - 1) / frameBytes;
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

// A WAV file that may outgrow its 32-bit sizes becomes RF64 (where RF64
// holds the encoding), which libsndfile is told to write as plain WAV should
// it end up small after all.
bool SoundFileWriter::opensAsRf64(int format, int channels, std::int64_t framesExpected) {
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

SoundFileWriter::SoundFileWriter(const std::string& path, const std::string& shownPath, int format, int channels,
                                 int sampleRate, std::int64_t framesExpected)
    : shownPath_(shownPath), channels_(channels), format_(format), pcmBits_(pcmBits(format)) {
    const bool rf64 = opensAsRf64(format, channels, framesExpected);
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
    framesWritten_ += frames;
    if (pcmBits_ > 0) return writeIntegers(interleaved, frames);
    if (sf_writef_float(file_, interleaved, frames) != frames) fail(std::string("write error: ") + sf_strerror(file_));
}

void SoundFileWriter::write(const double* interleaved, std::int64_t frames) {
    framesWritten_ += frames;
    if (pcmBits_ > 0) return writeIntegers(interleaved, frames);
    if (sf_writef_double(file_, interleaved, frames) != frames) fail(std::string("write error: ") + sf_strerror(file_));
}

namespace {
// libsndfile's MPEG container (SF_FORMAT_MPEG), by number: older libsndfile
// (1.0, Debian 11's) has no name for it, and the tests' own host builds this
// file there too.
constexpr int kMpegContainer = 0x230000;
}  // namespace

void SoundFileWriter::close() {
    // libsndfile's FLAC and MP3 encoders write their header with the first
    // frames; an AIFF file's header, rewritten without the peak chunk it was
    // opened with, leaves that chunk's bytes behind as frames unless the
    // file is cut after it; an Opus file without audio comes out malformed.
    if (framesWritten_ == 0) {
        const int container = format_ & SF_FORMAT_TYPEMASK;
        if ((format_ & SF_FORMAT_SUBMASK) == SF_FORMAT_OPUS)
            fail("an Opus file cannot be written without audio, and the input holds none");
        if (container == SF_FORMAT_FLAC || container == kMpegContainer)
            sf_command(file_, SFC_UPDATE_HEADER_NOW, nullptr, 0);
        sf_count_t none = 0;
        if (container == SF_FORMAT_AIFF && sf_command(file_, SFC_FILE_TRUNCATE, &none, sizeof none) != 0)
            fail(std::string("write error: ") + sf_strerror(file_));
    }
    SNDFILE* file = file_;
    file_ = nullptr;
    const int error = sf_close(file);
    if (error != 0) fail(std::string("write error: ") + sf_error_number(error));
}

void SoundFileWriter::fail(const std::string& what) const { throw RuntimeError(aboutFile(shownPath_, what)); }

}  // namespace render
