// Reading and writing sound files through libsndfile, in frames of
// interleaved samples of either width.
#pragma once

#include <sndfile.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace render {

class WavDataView;

// How to read a file without a header (--raw-input): little-endian samples
// of a libsndfile encoding (0: the file has a header to say).
struct RawInputLayout {
    int encoding = 0;
    int sampleRate = 0;
    int channels = 0;
};

class SoundFileReader {
public:
    // Opens any file libsndfile reads. Throws RuntimeError naming the path
    // when it is missing, unreadable or of an unknown format.
    // "-" is standard input; it and a pipe are read through a nameless
    // temporary copy. A WAV file whose data runs past its 32-bit size field
    // (0xFFFFFFFF, or wrapped at 4 GiB) is read to the end of its data;
    // where its encoding has no fixed frame size that cannot be done, and
    // RuntimeError says how many bytes would be left unread.
    // With raw.encoding set, the file is read as raw samples of that layout.
    explicit SoundFileReader(const std::string& path, const RawInputLayout& raw = {});
    ~SoundFileReader();
    SoundFileReader(const SoundFileReader&) = delete;
    SoundFileReader& operator=(const SoundFileReader&) = delete;

    int channels() const { return info_.channels; }
    int sampleRate() const { return info_.samplerate; }
    // 0 when the file does not say (lengthKnown() false: a FLAC stream);
    // read until the end.
    std::int64_t frames() const { return info_.frames; }
    bool lengthKnown() const { return lengthKnown_; }
    // The frames the file's header says it holds: more than frames() when
    // the file was cut short or its header lies (libsndfile then counts
    // only what is there). Estimated from the missing bytes.
    std::int64_t claimedFrames() const { return claimedFrames_; }
    int format() const { return info_.format; }

    // Reads up to frames frames into interleaved; returns the frames read,
    // 0 at the end. Integer files come out scaled to [-1, 1). Throws
    // RuntimeError on a read error.
    std::int64_t read(float* interleaved, std::int64_t frames);
    std::int64_t read(double* interleaved, std::int64_t frames);

private:
    void readPastSizeField(std::unique_ptr<WavDataView> view);

    std::string path_;
    std::unique_ptr<WavDataView> view_;  // the data of a WAV file that runs past its size field
    SF_INFO info_{};
    SNDFILE* file_ = nullptr;
    std::int64_t claimedFrames_ = 0;
    bool lengthKnown_ = true;
};

class SoundFileWriter {
public:
    static constexpr std::int64_t kUnknownLength = -1;

    // Whether a file of that libsndfile format is opened as RF64: a WAV
    // file whose data may pass 2 GiB (framesExpected frames, or an unknown
    // length: kUnknownLength), where RF64 holds its encoding. Pure.
    static bool opensAsRf64(int format, int channels, std::int64_t framesExpected);

    // Creates a file of the given libsndfile format at path; messages name
    // shownPath (the final name when path is a temporary one). PCM samples
    // are scaled by the factor libsndfile reads them with (2^15 for pcm16),
    // rounded to the nearest integer (ties to even) and clipped, so a sample
    // read from an integer file is written back as the same integer; other
    // fixed-point encodings are clipped by libsndfile. A WAV file whose data
    // may pass 4 GiB (framesExpected frames, or an unknown length:
    // kUnknownLength) is written as RF64, which libsndfile turns back into
    // plain WAV when it ends up small. No time stamp is written, so equal
    // audio gives equal files. A FLAC or MP3 file given no frames is still
    // written whole (its header), an AIFF file without stray frames; an
    // Opus file cannot be, and close() refuses it. Throws RuntimeError.
    SoundFileWriter(const std::string& path, const std::string& shownPath, int format, int channels, int sampleRate,
                    std::int64_t framesExpected);
    // Closes without reporting; call close() to learn of errors.
    ~SoundFileWriter();
    SoundFileWriter(const SoundFileWriter&) = delete;
    SoundFileWriter& operator=(const SoundFileWriter&) = delete;

    // Writes frames interleaved frames. Throws RuntimeError when not all
    // of them reach the file.
    void write(const float* interleaved, std::int64_t frames);
    void write(const double* interleaved, std::int64_t frames);
    // Finishes the file (header sizes included). Throws RuntimeError.
    void close();

private:
    [[noreturn]] void fail(const std::string& what) const;
    template <typename Sample>
    void writeIntegers(const Sample* interleaved, std::int64_t frames);

    std::string shownPath_;
    SNDFILE* file_ = nullptr;
    int channels_ = 0;
    int format_ = 0;
    std::int64_t framesWritten_ = 0;
    int pcmBits_ = 0;                // 8 to 32 for the PCM encodings the tool rounds itself, else 0
    std::vector<int> integers_;      // those samples as libsndfile's 32-bit integers
};

}  // namespace render
