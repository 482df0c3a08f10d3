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

// Runs a step the command line alone decides: a plug-in that cannot do what
// it asks (a parameter it lacks or a value out of its range, a preset or a
// chunk it keeps none of) makes it a bad command line, not a failure.
template <typename Step>
void asCommandLine(Step step) {
    try {
        step();
    } catch (const RuntimeError& error) {
        throw UsageError(error.what());
    }
}

}  // namespace

std::unique_ptr<Effect> loadConfiguredEffect(const Options& options, float sampleRate, const EffectSettings& settings) {
    const std::lock_guard<std::mutex> oneAtATime(settingUp);
    std::srand(kFreshProcessSeed);
    const std::string& pluginPath = options.pluginPath;
    std::unique_ptr<Effect> effect = loadEffect(pluginPath);
    const bool doublePrecision = options.precision == Precision::Double;
    if (doublePrecision && !effect->processes(true))
        throw UsageError(aboutFile(pluginPath, "plug-in does not process 64-bit audio (try --precision 32)"));
    if (!doublePrecision && !effect->processes(false))
        throw RuntimeError(aboutFile(pluginPath, "plug-in does not process 32-bit audio in place of its output"));
    const std::optional<std::string> noChunk = effect->noChunkReason();
    if (noChunk && (!options.loadChunkPath.empty() || !options.saveChunkPath.empty()))
        throw UsageError(aboutFile(pluginPath, *noChunk));
    // A plug-in without an identity for preset files reads and writes none:
    // making one's bytes says why at once.
    const PresetIdentity identity = effect->presetIdentity();
    for (const std::string& presetPath : {options.loadPresetPath, options.savePresetPath}) {
        if (!presetPath.empty() && !identity.uniqueId && !identity.classId)
            asCommandLine([&] { presetFileBytes(*effect, presetPath); });
    }
    effect->prepare(sampleRate, options.blockSize, doublePrecision);
    if (!options.loadChunkPath.empty()) loadChunkFile(*effect, options.loadChunkPath);
    if (!options.loadPresetPath.empty()) loadPresetFile(*effect, options.loadPresetPath);
    if (!options.presetName.empty()) asCommandLine([&] { effect->applyPreset(options.presetName); });
    asCommandLine([&] { applySettings(*effect, settings); });
    asCommandLine([&] { applyParameterAssignments(*effect, options.parameters); });
    return effect;
}

}  // namespace render
