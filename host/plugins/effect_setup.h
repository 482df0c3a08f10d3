// Bringing a freshly loaded effect into the state a command needs: rate,
// block size and precision told, preset loaded, settings made.
#pragma once

#include <memory>

#include "cli/options.h"
#include "plugins/effect.h"
#include "plugins/effect_settings.h"

namespace render {

// Loads options.pluginPath and readies it for processing at sampleRate in
// blocks of options.blockSize: checks that it has the process entry of
// options.precision, loads options.loadChunkPath, options.loadPresetPath or
// the LV2 preset options.presetName (whichever is given), then applies
// settings and then options.parameters, which therefore override the
// preset. Any thread: instances are made one at a time, each after srand(1),
// so that one seeding itself from rand() starts as in a process of its own.
// Throws UsageError where the plug-in cannot do what the command line asks
// (64-bit audio, a chunk, a preset file's kind, the LV2 preset, a setting
// or --param it has not, a value out of range), else RuntimeError.
std::unique_ptr<Effect> loadConfiguredEffect(const Options& options, float sampleRate,
                                                   const EffectSettings& settings);

}  // namespace render
