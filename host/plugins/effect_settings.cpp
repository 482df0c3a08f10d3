/*
 * Moves tone settings and whole chunks between the command line, files and an effect. Settings go
 * in by parameter name through applySettings, while bytes from a file pass setCheckedChunk, which
 * checks size, then values, and then hands them over. settingsInChunk holds the chunk layout, on
 * which both the checks and the captions rest. settingsLabel reads settings back from the effect
 * where it can, so a caption shows the state after presets and assignments.
 */
#include "plugins/effect_settings.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <filesystem>
#include <limits>
#include <sstream>
#include <vector>

#include "cli/errors.h"
#include "plugins/parameter_names.h"
#include "plugins/state_files.h"

namespace render {
namespace {

// A value a host sends for a setting: 0 to 1, and no subnormal number,
// which only a chunk read in the wrong byte order gives.
bool plausibleSettings(const EffectSettings& settings) {
    // All three values must be set, as they are in what settingsInChunk returns, since each is
    // read without a check. NaN fails every comparison here and so counts as implausible.
    return std::all_of(kSettings.begin(), kSettings.end(), [&settings](const Setting& setting) {
        const float value = *(settings.*setting.value);
        return value == 0.0f || (value >= std::numeric_limits<float>::min() && value <= 1.0f);
    });
}

// The settings as the effect holds them: from its chunk where that is laid
// out as settingsInChunk reads, else from its parameters of those names.
std::optional<EffectSettings> heldSettings(const Effect& effect) {
    if (!effect.noChunkReason()) {
        try {
            if (const std::optional<EffectSettings> values = settingsInChunk(effect, effect.chunk())) return values;
        } catch (const RuntimeError&) {
            // A chunk it cannot hand over: its parameters may still tell.
        }
    }
    EffectSettings settings;
    for (const Setting& setting : kSettings) {
        const std::int32_t index = findParameter(effect, setting.parameter);
        // One missing name gives up the whole answer, so a result has all three values set.
        if (index < 0) return std::nullopt;
        settings.*setting.value = effect.parameterValue(index);
    }
    return settings;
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

// Works through kSettings in order, so settings before a missing one are already made when it
// throws. An unset value needs no parameter of its name.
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

std::optional<EffectSettings> settingsInChunk(const Effect& effect, const std::vector<unsigned char>& bytes) {
    // Three settings of 4 bytes make 12. The decoding loop below reads exactly that many, so this
    // check must come first.
    if (bytes.size() != 4 * kSettings.size()) return std::nullopt;
    const std::vector<ParameterName> names = effect.parameterNames();
    for (std::size_t k = 0; k < kSettings.size(); ++k) {
        // Index and name must both agree: with Treble at index 0, its bytes would be taken for
        // Input. An index may be listed under several names, and one match is enough.
        const bool named = std::any_of(names.begin(), names.end(), [k](const ParameterName& name) {
            return name.index == static_cast<std::int32_t>(k) && sameParameterName(name.name, kSettings[k].parameter);
        });
        if (!named) return std::nullopt;
    }
    const bool more = std::any_of(names.begin(), names.end(), [](const ParameterName& name) {
        return name.index < 0 || static_cast<std::size_t>(name.index) >= kSettings.size();
    });
    if (more) return std::nullopt;
    EffectSettings settings;
    for (std::size_t k = 0; k < kSettings.size(); ++k) {
        std::uint32_t word = 0;
        // Takes the highest byte first, whatever the machine's own order: the bytes 00 00 00 3f
        // become 0x3F000000, which is 0.5.
        for (int b = 3; b >= 0; --b) word = (word << 8) | bytes[4 * k + static_cast<std::size_t>(b)];
        settings.*kSettings[k].value = std::bit_cast<float>(word);
    }
    return settings;
}

void checkChunkSettings(const Effect& effect, const std::vector<unsigned char>& bytes, const std::string& path,
                        const std::string& holder) {
    const std::optional<EffectSettings> values = settingsInChunk(effect, bytes);
    if (!values || plausibleSettings(*values)) return;
    // Written in the other byte order, settings from 0 to 1 read as numbers
    // far outside it or as subnormals, and would render silence.
    std::vector<unsigned char> swapped = bytes;
    for (std::size_t at = 0; at + 4 <= swapped.size(); at += 4)
        std::reverse(swapped.begin() + static_cast<std::ptrdiff_t>(at), swapped.begin() + static_cast<std::ptrdiff_t>(at + 4));
    // 0.5 written as 3f 00 00 00 was read above as 0x0000003F, a subnormal; reversed, it is 0.5
    // again. Such a chunk is refused, not converted, and only when all three values are plausible
    // once reversed.
    if (const std::optional<EffectSettings> other = settingsInChunk(effect, swapped); other && plausibleSettings(*other)) {
        throw UsageError(aboutFile(path, holder + " holds its settings in big-endian byte order (" + other->label() +
                                             " read so): the chunk is little-endian"));
    }
    // The same refusal as for --treble nan: a NaN setting turns into
    // full-scale DC, and would be listed, saved and plotted as it is.
    for (const Setting& setting : kSettings) {
        const float value = *(*values.*setting.value);
        // Looser than plausibleSettings: a subnormal that made no sense reversed either still lies
        // within 0 to 1 and passes.
        if (value >= 0.0f && value <= 1.0f) continue;
        std::ostringstream text;
        text << value;
        throw UsageError(aboutFile(path, holder + " holds " + text.str() + " for " + std::string(setting.parameter) +
                                             ": settings must be numbers from 0 to 1"));
    }
}

void setCheckedChunk(Effect& effect, std::vector<unsigned char> bytes, const std::string& path,
                     const std::string& holder) {
    // The expected size is that of the chunk the effect holds now. It is compared before the
    // values, because checkChunkSettings lets a chunk of unknown size through as another layout.
    const std::size_t expected = effect.chunk().size();
    if (bytes.size() != expected) {
        throw RuntimeError(aboutFile(path, holder + " holds " + std::to_string(bytes.size()) +
                                               " bytes of state; the plug-in's chunk has " + std::to_string(expected)));
    }
    checkChunkSettings(effect, bytes, path, holder);
    effect.setChunk(std::move(bytes));
}

void loadChunkFile(Effect& effect, const std::string& path) {
    std::vector<unsigned char> bytes = readStateFile(path, "chunk file", kLargestChunk);
    requireChunks(effect);
    setCheckedChunk(effect, std::move(bytes), path, "chunk file");
}

std::string settingsLabel(const Effect& effect, const EffectSettings& given, const StateSource& source) {
    if (source.preset.empty() && source.assignments.empty()) return given.label();
    if (const std::optional<EffectSettings> held = heldSettings(effect)) return held->label();
    // Reached when neither the chunk nor the parameters give all three settings. A preset called
    // warm, treble 1 and drive=0.3 make "warm, treble 1, drive=0.3".
    std::vector<std::string> parts;
    if (!source.preset.empty()) parts.push_back(source.preset);
    // Unset settings are labelled "default", which would mislead next to a preset's name.
    if (given.label() != EffectSettings{}.label()) parts.push_back(given.label());
    parts.insert(parts.end(), source.assignments.begin(), source.assignments.end());
    std::string caption;
    for (const std::string& part : parts) caption.append(caption.empty() ? "" : ", ").append(part);
    return caption;
}

std::string chunkBytes(const Effect& effect) {
    requireChunks(effect);
    const std::vector<unsigned char> bytes = effect.chunk();
    if (bytes.empty()) throw RuntimeError(aboutFile(effect.path(), "plug-in handed over an empty chunk"));
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace render
