#include "plugins/effect_settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>
#include <vector>

#include "cli/errors.h"
#include "plugins/parameter_names.h"

namespace render {
namespace {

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
        fail("chunk file holds " + std::to_string(status.st_size) + " bytes, " + beyondLargestChunk());
    std::vector<unsigned char> bytes(kLargestChunk + 1);
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) fail(std::string("cannot read chunk file: ") + std::strerror(errno));
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    if (filled > kLargestChunk) fail("chunk file holds " + beyondLargestChunk());
    bytes.resize(filled);
    return bytes;
}

void requireChunks(const Effect& effect) {
    if (const std::optional<std::string> reason = effect.noChunkReason())
        throw RuntimeError(aboutFile(effect.path(), *reason));
}

}  // namespace

std::string EffectSettings::label() const {
    std::ostringstream text;
    for (const Setting& setting : kSettings) {
        const std::optional<float>& value = this->*setting.value;
        if (!value) continue;
        if (text.tellp() > 0) text << ", ";
        text << setting.caption() << ' ' << *value;
    }
    return text.tellp() > 0 ? text.str() : "default";
}

std::string settingFlags(std::string_view suffix) {
    std::string flags;
    for (const Setting& setting : kSettings)
        flags.append(flags.empty() ? "" : ", ").append(setting.flag).append(suffix);
    return flags;
}

void applySettings(Effect& effect, const EffectSettings& settings) {
    for (const Setting& setting : kSettings) {
        const std::optional<float>& value = settings.*setting.value;
        if (!value) continue;
        const std::int32_t index = findParameter(effect, setting.parameter);
        if (index < 0) {
            throw RuntimeError(
                aboutFile(effect.path(), "plug-in has no parameter named " + std::string(setting.parameter)));
        }
        effect.setParameter(index, *value);
    }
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
