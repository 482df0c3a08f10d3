#include "plugins/effect_setup.h"

#include <cstdlib>
#include <mutex>

#include "cli/errors.h"
#include "plugins/effect_presets.h"
#include "plugins/parameter_assignments.h"

namespace render {
namespace {

// Hosts make plug-in instances one at a time, whatever thread then runs
// them; a batch's jobs do the same.
std::mutex settingUp;

// The C library's random sequence as a fresh process starts it (srand(1)).
// Effects that seed their noise or dither from rand() then start alike
// however many instances the process made before: a file of a batch, or a
// later curve of --response, gets the bytes it gets when rendered alone.
constexpr unsigned kFreshProcessSeed = 1;

}  // namespace

std::unique_ptr<Effect> loadConfiguredEffect(const Options& options, float sampleRate, const EffectSettings& settings) {
    const std::lock_guard<std::mutex> oneAtATime(settingUp);
    std::srand(kFreshProcessSeed);
    const std::string& pluginPath = options.pluginPath;
    std::unique_ptr<Effect> effect = loadEffect(pluginPath);
    const bool doublePrecision = options.precision == Precision::Double;
    if (doublePrecision && !effect->processes(true))
        throw RuntimeError(aboutFile(pluginPath, "plug-in does not process 64-bit audio (try --precision 32)"));
    if (!doublePrecision && !effect->processes(false))
        throw RuntimeError(aboutFile(pluginPath, "plug-in does not process 32-bit audio in place of its output"));
    effect->prepare(sampleRate, options.blockSize, doublePrecision);
    if (!options.loadChunkPath.empty()) loadChunkFile(*effect, options.loadChunkPath);
    if (!options.loadPresetPath.empty()) loadPresetFile(*effect, options.loadPresetPath);
    if (!options.presetName.empty()) effect->applyPreset(options.presetName);
    applySettings(*effect, settings);
    applyParameterAssignments(*effect, options.parameters);
    return effect;
}

}  // namespace render
