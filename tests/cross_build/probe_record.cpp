/*
 * Turns a probe record into a flat binary file and back. The file holds the magic bytes and a case
 * count, then for each case the chunk, the parameters and four sample arrays, each led by its own
 * 32-bit count. Writer and reader go through the fields in the same order with nothing to mark
 * them, so a change to one needs the same change in the other.
 */
#include "probe_record.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace crossbuild {

namespace {

constexpr char kMagic[8] = {'T', 'N', 'L', '3', 'P', 'R', 'B', '1'};

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// An empty vector's data() may be null, so size 0 succeeds without calling fwrite.
bool writeBytes(std::FILE* file, const void* data, std::size_t size) {
    return size == 0 || std::fwrite(data, 1, size, file) == size;
}

bool readBytes(std::FILE* file, void* data, std::size_t size) {
    return size == 0 || std::fread(data, 1, size, file) == size;
}

template <typename Sample>
bool writeSamples(std::FILE* file, const std::vector<Sample>& samples) {
    const auto count = static_cast<std::uint32_t>(samples.size());
    return writeBytes(file, &count, sizeof count) && writeBytes(file, samples.data(), count * sizeof(Sample));
}

template <typename Sample>
bool readSamples(std::FILE* file, std::vector<Sample>& samples) {
    std::uint32_t count = 0;
    // Checked before resize, so a damaged count cannot ask for more than 2^24 samples, 128 MiB as
    // doubles.
    if (!readBytes(file, &count, sizeof count) || count > (1u << 24)) return false;
    samples.resize(count);
    return readBytes(file, samples.data(), count * sizeof(Sample));
}

}  // namespace

bool writeRecord(const std::string& path, const ProbeRecord& record) {
    File file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) return false;
    const auto count = static_cast<std::uint32_t>(record.cases.size());
    bool ok = writeBytes(file.get(), kMagic, sizeof kMagic) && writeBytes(file.get(), &count, sizeof count);
    for (const SettingsCase& c : record.cases) {
        // A case whose renderings are all empty takes 12 + 12 + 4 * 4 = 40 bytes.
        ok = ok && writeBytes(file.get(), c.chunk.data(), c.chunk.size()) &&
             writeBytes(file.get(), c.parameters.data(), sizeof c.parameters);
        for (const Rendering* rendering : {&c.signal, &c.quiet})
            ok = ok && writeSamples(file.get(), rendering->floatPath) &&
                 writeSamples(file.get(), rendering->doublePath);
    }
    // Buffered data may fail to reach the disk only at closing, so that result counts too; release
    // keeps the deleter from closing twice. After an earlier failure the deleter closes the file.
    return ok && std::fclose(file.release()) == 0;
}

bool readRecord(const std::string& path, ProbeRecord& record) {
    File file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) return false;
    char magic[sizeof kMagic] = {};
    std::uint32_t count = 0;
    if (!readBytes(file.get(), magic, sizeof magic) || !std::equal(magic, magic + sizeof magic, kMagic) ||
        !readBytes(file.get(), &count, sizeof count) || count > 1000)
        return false;
    // From here on a failure leaves record partly filled, its former cases gone.
    record.cases.assign(count, SettingsCase{});
    bool ok = true;
    for (SettingsCase& c : record.cases) {
        ok = ok && readBytes(file.get(), c.chunk.data(), c.chunk.size()) &&
             readBytes(file.get(), c.parameters.data(), sizeof c.parameters);
        for (Rendering* rendering : {&c.signal, &c.quiet})
            ok = ok && readSamples(file.get(), rendering->floatPath) && readSamples(file.get(), rendering->doublePath);
    }
    // A single byte left over after the last case makes the file malformed.
    return ok && std::fgetc(file.get()) == EOF;
}

}  // namespace crossbuild
