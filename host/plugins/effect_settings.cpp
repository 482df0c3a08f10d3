#include "plugins/effect_settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>
#include <vector>

#include "cli/errors.h"

namespace render {
namespace {

void applyOne(Effect& effect, const char* name, const std::optional<float>& value) {
    if (!value) return;
    const std::int32_t index = effect.parameterIndex(name);
    if (index < 0) throw RuntimeError(aboutFile(effect.path(), std::string("plug-in has no parameter named ") + name));
    effect.setParameter(index, *value);
}

std::string tooLarge(std::uintmax_t size) {
    return "chunk file holds " + std::to_string(size) + " bytes, more than the largest chunk the tool takes (" +
           std::to_string(kLargestChunk) + " bytes)";
}

// The whole file, read with a bound: a device or pipe may never end.
std::vector<unsigned char> readChunkFile(const std::string& path) {
    const auto fail = [&path](const std::string& what) { throw RuntimeError(aboutFile(path, what)); };
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) fail(std::string("cannot open chunk file: ") + std::strerror(errno));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat status {};
    if (::fstat(fd, &status) != 0) fail(std::string("cannot read chunk file: ") + std::strerror(errno));
    if (S_ISDIR(status.st_mode)) fail("is a folder, not a chunk file");
    if (S_ISREG(status.st_mode) && static_cast<std::uintmax_t>(status.st_size) > kLargestChunk)
        fail(tooLarge(static_cast<std::uintmax_t>(status.st_size)));
    std::vector<unsigned char> bytes(kLargestChunk + 1);
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) fail(std::string("cannot read chunk file: ") + std::strerror(errno));
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    if (filled > kLargestChunk)
        fail("chunk file holds more than the largest chunk the tool takes (" + std::to_string(kLargestChunk) +
             " bytes)");
    bytes.resize(filled);
    return bytes;
}

void requireChunks(const Effect& effect) {
    if (!effect.keepsChunk()) throw RuntimeError(aboutFile(effect.path(), effect.noChunkReason()));
}

}  // namespace

std::string EffectSettings::label() const {
    std::ostringstream text;
    const auto part = [&](const char* name, const std::optional<float>& value) {
        if (!value) return;
        if (text.tellp() > 0) text << ", ";
        text << name << ' ' << *value;
    };
    part("input", input);
    part("treble", treble);
    part("bass", bass);
    return text.tellp() > 0 ? text.str() : "default";
}

void applySettings(Effect& effect, const EffectSettings& settings) {
    applyOne(effect, "Input", settings.input);
    applyOne(effect, "Treble", settings.treble);
    applyOne(effect, "Bass", settings.bass);
}

void loadChunkFile(Effect& effect, const std::string& path) {
    std::vector<unsigned char> bytes = readChunkFile(path);
    requireChunks(effect);
    // A chunk of another size is another plug-in's (or not a chunk at all);
    // handing it over would let the effect read past its end.
    const std::size_t expected = effect.chunk().size();
    if (bytes.size() != expected) {
        throw RuntimeError(aboutFile(path, "chunk file holds " + std::to_string(bytes.size()) +
                                               " bytes; the plug-in's chunk has " + std::to_string(expected)));
    }
    effect.setChunk(std::move(bytes));
}

std::string chunkBytes(const Effect& effect) {
    requireChunks(effect);
    const std::vector<unsigned char> bytes = effect.chunk();
    if (bytes.empty()) throw RuntimeError(aboutFile(effect.path(), "plug-in handed over an empty chunk"));
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace render
