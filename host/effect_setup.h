// Bringing a freshly loaded effect into the state a command needs: rate,
// block size and precision told, preset loaded, settings made.
#pragma once

#include <memory>
#include <string>

#include "effect_settings.h"
#include "loaded_effect.h"
#include "options.h"

namespace render {

// Loads the plug-in at pluginPath and readies it for processing at
// sampleRate in blocks of blockSize: checks that it has the process entry
// of the precision, loads chunkPath (when not empty), then applies
// settings, which therefore override the preset. Throws RuntimeError.
std::unique_ptr<LoadedEffect> loadConfiguredEffect(const std::string& pluginPath, float sampleRate, int blockSize,
                                                   Precision precision, const std::string& chunkPath,
                                                   const EffectSettings& settings);

}  // namespace render
