/*
 * Brings the tone settings and saved chunks to an effect, and turns them back into captions. The
 * table kSettings drives the loops: a row's member pointer reaches the value in EffectSettings,
 * its parameter name finds the index in the effect, and its position is the place in a known chunk
 * layout. A chunk file is read whole, compared in size with the effect's own chunk, checked for
 * values that are not finite where the layout is known, and handed over last. loadConfiguredEffect
 * applies given settings after the chunk, so they win, and settingsLabel describes the effect as
 * it stands after both.
 */
#include "plugins/effect_settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <vector>

#include "cli/errors.h"
#include "plugins/parameter_names.h"

namespace render {
namespace {

// The whole file, read with a bound: a device or pipe may never end.
std::vector<unsigned char> readChunkFile(const std::string& path) {
    // Always throws, so the code after a call to it can rely on the check having passed.
    const auto fail = [&path](const std::string& what) { throw RuntimeError(aboutFile(path, what)); };
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) fail(std::string("cannot open chunk file: ") + std::strerror(errno));
    // Declared only once the descriptor is known to be valid; it closes it on return and on every
    // throw below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat status {};
    if (::fstat(fd, &status) != 0) fail(std::string("cannot read chunk file: ") + std::strerror(errno));
    if (S_ISDIR(status.st_mode)) fail("is a folder, not a chunk file");
    // Refuses a large regular file before reading it. For a pipe or device st_size says nothing
    // useful, so there the buffer's size is the bound.
    if (S_ISREG(status.st_mode) && static_cast<std::uintmax_t>(status.st_size) > kLargestChunk)
        fail("chunk file holds " + std::to_string(status.st_size) + " bytes, " + beyondLargestChunk());
    // One byte more than is allowed tells a full chunk from one too large: 16777216 bytes pass,
    // while a 16777217th fills the buffer and is refused below.
    std::vector<unsigned char> bytes(kLargestChunk + 1);
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        // A signal interrupted the read before any data came; nothing is lost by asking again.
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
        // The position is 0 until the first setting is written, so skipped settings leave no stray
        // comma: with input unset, the text starts at "treble".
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
        // Looked up setting by setting, so when a later name is missing the earlier ones have
        // already been set.
        const std::int32_t index = findParameter(effect, setting.parameter);
        if (index < 0) {
            throw RuntimeError(
                aboutFile(effect.path(), "plug-in has no parameter named " + std::string(setting.parameter)));
        }
        effect.setParameter(index, *value);
    }
}

std::optional<EffectSettings> settingsInChunk(const Effect& effect, const std::vector<unsigned char>& bytes) {
    // Three settings of four bytes each: only a chunk of 12 bytes can have this layout.
    if (bytes.size() != 4 * kSettings.size()) return std::nullopt;
    const std::vector<ParameterName> names = effect.parameterNames();
    for (std::size_t k = 0; k < kSettings.size(); ++k) {
        // A parameter may have several names; one match at index k is enough. The index counts as
        // much as the name, since it decides which four bytes belong to the setting.
        const bool named = std::any_of(names.begin(), names.end(), [k](const ParameterName& name) {
            return name.index == static_cast<std::int32_t>(k) && sameParameterName(name.name, kSettings[k].parameter);
        });
        if (!named) return std::nullopt;
    }
    // A parameter outside the indices of kSettings means the chunk is some other layout that
    // merely has the same size.
    const bool more = std::any_of(names.begin(), names.end(), [](const ParameterName& name) {
        return name.index < 0 || static_cast<std::size_t>(name.index) >= kSettings.size();
    });
    if (more) return std::nullopt;
    EffectSettings settings;
    for (std::size_t k = 0; k < kSettings.size(); ++k) {
        std::uint32_t word = 0;
        // Goes from the highest byte down, so the result does not depend on the machine's byte
        // order: 00 00 80 3F becomes 0x3F800000, which is 1.0.
        for (int b = 3; b >= 0; --b) word = (word << 8) | bytes[4 * k + static_cast<std::size_t>(b)];
        settings.*kSettings[k].value = std::bit_cast<float>(word);
    }
    // Every setting is filled here, which lets loadChunkFile read each one without testing it.
    return settings;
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
    // The same refusal as for --treble nan: a NaN setting turns into
    // full-scale DC, and would be listed, saved and plotted as it is.
    if (const std::optional<EffectSettings> values = settingsInChunk(effect, bytes)) {
        for (const Setting& setting : kSettings) {
            const float value = *(*values.*setting.value);
            // Refuses infinities as well as NaN.
            if (std::isfinite(value)) continue;
            std::ostringstream text;
            text << value;
            throw UsageError(aboutFile(path, "chunk file holds " + text.str() + " for " +
                                                 std::string(setting.parameter) +
                                                 ": settings must be numbers from 0 to 1"));
        }
    }
    // Handed over last, so a file refused above leaves the effect's state alone.
    effect.setChunk(std::move(bytes));
}

std::string settingsLabel(const Effect& effect, const EffectSettings& given, const std::string& chunkPath) {
    if (chunkPath.empty()) return given.label();
    // Reads the effect's present chunk, not the file, so values set after loading show up in the
    // caption.
    if (const std::optional<EffectSettings> values = settingsInChunk(effect, effect.chunk())) return values->label();
    const std::string name = std::filesystem::path(chunkPath).filename().string();
    const std::string overrides = given.label();
    // An EffectSettings with nothing set has the label "default", which would mislead beside a
    // file name: "warm.bin" stays alone, but with treble 1 becomes "warm.bin, treble 1".
    return overrides == EffectSettings{}.label() ? name : name + ", " + overrides;
}

std::string chunkBytes(const Effect& effect) {
    requireChunks(effect);
    const std::vector<unsigned char> bytes = effect.chunk();
    // An effect can claim to keep a chunk and still return nothing; saving that would leave a file
    // with no state in it.
    if (bytes.empty()) throw RuntimeError(aboutFile(effect.path(), "plug-in handed over an empty chunk"));
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace render
