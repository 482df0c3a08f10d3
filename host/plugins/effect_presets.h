// The preset files hosts save, applied to and written from an effect:
// VST 2.4 programs (.fxp) and banks (.fxb, their first program) and VST3
// presets (.vstpreset), chosen by extension. A file names the plug-in it is
// for, which must be the effect (or its build in another format that keeps
// the same state: a CLAP build takes its VST builds' files).
#pragma once

#include <string>

#include "plugins/effect.h"

namespace render {

// Whether path has an extension of a preset file the tool reads and writes
// (.fxp, .fxb, .vstpreset, in any case). Pure.
bool isPresetFileName(const std::string& path);

// Restores the effect's state from the preset file at path. Throws
// RuntimeError naming the file when it cannot be read, is damaged, is for
// another plug-in (naming both identities), or does not fit the effect;
// UsageError naming the file and the parameter when a value is outside 0
// to 1 (a chunk as checkChunkSettings checks it).
void loadPresetFile(Effect& effect, const std::string& path);

// The bytes of a preset file of path's kind holding the effect's current
// state, as hosts write it: a chunk program or bank when the effect keeps a
// chunk, else its parameter values; the program is named after the file.
// Throws RuntimeError when the effect has no identity of that format.
std::string presetFileBytes(const Effect& effect, const std::string& path);

}  // namespace render
