// The three tone settings as the command line gives them, and how they reach
// an effect: by parameter name, so any plug-in with parameters of those
// names can be driven.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/effect.h"

namespace render {

// Parameter values as a host sends them (normally 0 to 1); unset ones are
// left as the effect has them.
struct EffectSettings {
    std::optional<float> input;
    std::optional<float> treble;
    std::optional<float> bass;

    // A short caption for plots and tables, e.g. "treble 1, bass 0.5".
    std::string label() const;
};

// One of the tool's settings: its option, the parameter it sets (found by
// name) and where EffectSettings keeps its value. The option without its
// dashes is its word in captions.
struct Setting {
    std::string_view flag;
    std::string_view parameter;
    std::optional<float> EffectSettings::*value;

    std::string_view caption() const { return flag.substr(2); }
};

// The settings, in the order of the help text and of captions.
inline constexpr std::array<Setting, 3> kSettings{{
    {"--input", "Input", &EffectSettings::input},
    {"--treble", "Treble", &EffectSettings::treble},
    {"--bass", "Bass", &EffectSettings::bass},
}};

// The settings' options, each followed by suffix, comma separated:
// "--input V, --treble V, --bass V".
std::string settingFlags(std::string_view suffix = "");

// Sets every given value through setParameter on the parameter of the same
// name. Throws RuntimeError when the effect has no such parameter.
void applySettings(Effect& effect, const EffectSettings& settings);

// The values a chunk holds when it is laid out as Tonnerell3 keeps its
// settings (one little-endian IEEE 754 single per parameter, in index
// order, no header): for an effect whose parameters are the settings, in
// the order of kSettings, and a chunk of that size. Nothing otherwise.
std::optional<EffectSettings> settingsInChunk(const Effect& effect, const std::vector<unsigned char>& bytes);

// Refuses a chunk laid out as settingsInChunk reads that holds a value
// outside 0 to 1 (NaN and infinities included), or its settings in
// big-endian byte order: UsageError "PATH: HOLDER holds nan for Treble: ...".
// A chunk of another layout passes. Any thread; the tool's own check before
// it hands a chunk from a file to the effect.
void checkChunkSettings(const Effect& effect, const std::vector<unsigned char>& bytes, const std::string& path,
                        const std::string& holder);

// Hands bytes read from the file at path (a HOLDER: "chunk file", "preset
// file") to the effect as its chunk once they pass: RuntimeError "PATH:
// HOLDER holds N bytes of state; the plug-in's chunk has M" for another
// size (another plug-in's, or no chunk at all: handing it over would let
// the effect read past its end), then checkChunkSettings. Main thread.
void setCheckedChunk(Effect& effect, std::vector<unsigned char> bytes, const std::string& path,
                     const std::string& holder);

// Restores the effect's state from a chunk file saved by saveChunkFile or by
// any host. Throws RuntimeError naming the file when it cannot be read, the
// effect keeps no chunk, or the size differs from the effect's own chunk;
// UsageError naming the file and the parameter when checkChunkSettings
// refuses it.
void loadChunkFile(Effect& effect, const std::string& path);

// What an effect's state came from besides the settings: the chunk file,
// preset file or LV2 preset (by the name a caption shows, empty for none)
// and each --param as typed ("treble=0.9").
struct StateSource {
    std::string preset;
    std::vector<std::string> assignments;
};

// The caption of the state an effect was configured with: given's own
// label when source is empty; else every setting as the effect holds it
// (its chunk, when laid out as Tonnerell3's, else the values of its
// parameters of the settings' names), or, for an effect without those, the
// preset's name, given's values and the assignments in turn.
std::string settingsLabel(const Effect& effect, const EffectSettings& given, const StateSource& source);

// The effect's current chunk, for saveChunkFile. Throws RuntimeError when
// the effect keeps no chunk.
std::string chunkBytes(const Effect& effect);

}  // namespace render
