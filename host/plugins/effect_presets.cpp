/*
 * Carries an effect's settings to and from .fxp, .fxb and .vstpreset files. The extension of the
 * file name alone picks the format. Loading decodes the bytes, compares the identity in the file
 * with the effect's, and only then sets the chunk or the parameter values. Saving needs that
 * identity too and writes the chunk; the two VST 2.4 formats fall back to parameter values for an
 * effect that keeps none. Failures are reported with the file's path.
 */
#include "plugins/effect_presets.h"

#include <cmath>
#include <filesystem>
#include <set>
#include <sstream>

#include "cli/errors.h"
#include "plugins/effect_settings.h"
#include "plugins/shared_state_builds.h"
#include "plugins/state_files.h"
#include "preset_files.h"

namespace render {
namespace {

enum class PresetKind { Program, Bank, Vst3 };

std::optional<PresetKind> kindOf(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    // Lower-casing makes "Lead.FXP" a program too. The cast to unsigned char is needed because
    // tolower is undefined for negative values other than EOF.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == ".fxp") return PresetKind::Program;
    if (extension == ".fxb") return PresetKind::Bank;
    if (extension == ".vstpreset") return PresetKind::Vst3;
    return std::nullopt;
}

PresetKind requireKind(const std::string& path) {
    const std::optional<PresetKind> kind = kindOf(path);
    if (!kind) throw RuntimeError(aboutFile(path, "not a preset file name: name a .fxp, .fxb or .vstpreset file"));
    return *kind;
}

// A preset file holds at most one chunk and its headers.
constexpr std::size_t kLargestPresetFile = kLargestChunk + 4096;

// Why the effect takes no preset file of that format.
std::string noIdentity(const Effect& effect, const std::string& path, const char* format) {
    const PresetIdentity identity = effect.presetIdentity();
    // Tested first because the next condition holds for such a plug-in too, and its message speaks
    // of LV2 presets.
    if (identity.clapId && !identity.uniqueId && !identity.classId) {
        return aboutFile(path, "the CLAP plug-in '" + *identity.clapId +
                                   "' reads and writes no preset files: it shares no VST build's state");
    }
    if (!identity.uniqueId && !identity.classId)
        return aboutFile(path, "the plug-in reads and writes no preset files (apply an LV2 plug-in's presets with --preset)");
    // The plug-in has one identity but not the one asked for: with only a class id and format "VST
    // 2.4", the text says it has no VST 2.4 identity.
    return aboutFile(path, std::string(format) + " preset file, but the plug-in has no " + format + " identity");
}

std::int32_t requireUniqueId(const Effect& effect, const std::string& path) {
    const std::optional<std::int32_t> id = vst2IdentityOf(effect.presetIdentity());
    if (!id) throw RuntimeError(noIdentity(effect, path, "VST 2.4"));
    return *id;
}

std::string requireClassId(const Effect& effect, const std::string& path) {
    const std::optional<std::string> id = vst3IdentityOf(effect.presetIdentity());
    if (!id) throw RuntimeError(noIdentity(effect, path, "VST3"));
    return *id;
}

void setChunkOf(Effect& effect, const std::string& path, presets::Bytes chunk) {
    if (const std::optional<std::string> reason = effect.noChunkReason())
        throw RuntimeError(aboutFile(path, "preset file holds a chunk, but " + *reason));
    setCheckedChunk(effect, std::move(chunk), path, "preset file");
}

std::size_t parameterCount(const Effect& effect) {
    // A parameter may answer to several names, so distinct indices are counted: three LV2 ports
    // with a name and a symbol each give six names but 3 parameters.
    std::set<std::int32_t> indices;
    for (const ParameterName& name : effect.parameterNames()) indices.insert(name.index);
    return indices.size();
}

// The first name of the parameter at index, for messages.
std::string nameOf(const Effect& effect, std::int32_t index) {
    for (const ParameterName& name : effect.parameterNames())
        if (name.index == index) return name.name;
    return "?";
}

void setParametersOf(Effect& effect, const std::string& path, const std::vector<float>& values) {
    const std::size_t count = parameterCount(effect);
    if (values.size() != count) {
        throw RuntimeError(aboutFile(path, "preset file holds " + std::to_string(values.size()) +
                                               " parameter values; the plug-in has " + std::to_string(count) +
                                               " parameters"));
    }
    // Refused as a chunk holding such a value is (see checkChunkSettings).
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Written as a test for the good range so that NaN, which fails both comparisons, is
        // refused as well. All values are checked before the first is set, so a bad one at index 5
        // does not leave 0 to 4 changed.
        if (values[i] >= 0.0f && values[i] <= 1.0f) continue;
        std::ostringstream value;
        // A stream prints 1.5 as "1.5", where std::to_string would give "1.500000".
        value << values[i];
        throw UsageError(aboutFile(path, "preset file holds " + value.str() + " for parameter " +
                                             std::to_string(i) + " (" + nameOf(effect, std::int32_t(i)) +
                                             "): values must be numbers from 0 to 1"));
    }
    // The position in the file is the parameter's index, which relies on the indices running from
    // 0 without gaps.
    for (std::size_t i = 0; i < values.size(); ++i) effect.setParameter(static_cast<std::int32_t>(i), values[i]);
}

void applyProgram(Effect& effect, const std::string& path, presets::Vst2Program program) {
    const std::int32_t expected = requireUniqueId(effect, path);
    // Checked before anything is set, so a file for another plug-in leaves the effect as it was.
    if (program.uniqueId != expected) {
        throw RuntimeError(aboutFile(path, "preset file is for the plug-in " + uniqueIdText(program.uniqueId) +
                                               ", not " + uniqueIdText(expected)));
    }
    if (program.chunkForm)
        setChunkOf(effect, path, std::move(program.chunk));
    else
        setParametersOf(effect, path, program.parameters);
}

presets::Vst2Program currentProgram(const Effect& effect, const std::string& path) {
    presets::Vst2Program program;
    program.uniqueId = requireUniqueId(effect, path);
    program.pluginVersion = effect.presetIdentity().version;
    // The program is named after the file: "presets/Warm Lead.fxp" gives "Warm Lead".
    program.name = std::filesystem::path(path).stem().string();
    // The chunk form is chosen whenever the effect keeps a chunk; loading such a file later needs
    // an effect that takes one.
    program.chunkForm = !effect.noChunkReason().has_value();
    if (program.chunkForm) {
        program.chunk = effect.chunk();
    } else {
        const std::size_t count = parameterCount(effect);
        for (std::size_t i = 0; i < count; ++i)
            program.parameters.push_back(effect.parameterValue(static_cast<std::int32_t>(i)));
    }
    return program;
}

}  // namespace

bool isPresetFileName(const std::string& path) { return kindOf(path).has_value(); }

void loadPresetFile(Effect& effect, const std::string& path) {
    // The kind is settled before reading, so a file of another extension is refused unopened.
    const PresetKind kind = requireKind(path);
    // The limit is 16777216 + 4096 = 16781312 bytes, room for the largest chunk and its headers.
    const presets::Bytes bytes = readStateFile(path, "preset file", kLargestPresetFile);
    try {
        if (kind == PresetKind::Program) return applyProgram(effect, path, presets::decodeProgram(bytes));
        // A bank is decoded to a single program and takes the same path as a .fxp file, with the
        // same identity check.
        if (kind == PresetKind::Bank) return applyProgram(effect, path, presets::decodeBank(bytes));
        presets::Vst3Preset preset = presets::decodeVst3Preset(bytes);
        const std::string expected = requireClassId(effect, path);
        if (preset.classId != expected) {
            throw RuntimeError(aboutFile(path, "preset file is for the VST3 class " + preset.classId + ", not " +
                                                   expected));
        }
        setChunkOf(effect, path, std::move(preset.componentState));
    } catch (const presets::PresetFormatError& error) {
        // Errors of the decoders are thrown again as RuntimeError with the file's path added.
        throw RuntimeError(aboutFile(path, error.what()));
    }
}

// Nothing is written here: path gives the format, the program name and the text of messages, and
// the caller gets the bytes in a string, which may hold zeros.
std::string presetFileBytes(const Effect& effect, const std::string& path) {
    const PresetKind kind = requireKind(path);
    presets::Bytes bytes;
    if (kind == PresetKind::Vst3) {
        const std::string classId = requireClassId(effect, path);
        // Unlike the VST 2.4 formats, this branch has no parameter form to fall back on, so an
        // effect without a chunk is refused.
        if (const std::optional<std::string> reason = effect.noChunkReason())
            throw RuntimeError(aboutFile(path, "a VST3 preset holds the plug-in's state, but " + *reason));
        bytes = presets::encodeVst3Preset({classId, effect.chunk(), std::nullopt});
    } else {
        const presets::Vst2Program program = currentProgram(effect, path);
        // A bank is made from the same single program, the effect's current settings.
        bytes = kind == PresetKind::Program ? presets::encodeProgram(program) : presets::encodeBank(program);
    }
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace render
