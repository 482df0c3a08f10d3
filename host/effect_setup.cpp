/*
 * Loads a plug-in, checks that it can process at the wanted precision, prepares it, and then
 * applies the chunk file and the single settings. The caller owns the returned effect; when a step
 * throws, the unique_ptr releases it.
 */
#include "effect_setup.h"

#include "errors.h"

namespace render {

std::unique_ptr<LoadedEffect> loadConfiguredEffect(const Options& options, float sampleRate,
                                                   const EffectSettings& settings) {
    const std::string& pluginPath = options.pluginPath;
    std::unique_ptr<LoadedEffect> effect = LoadedEffect::load(pluginPath);
    const bool doublePrecision = options.precision == Precision::Double;
    const vst::AEffect& record = effect->aeffect();
    // The flag and the function pointer must both be there, since a plug-in could set the flag and
    // still leave the entry null.
    if (doublePrecision &&
        (!effect->hasFlag(vst::effFlagsCanDoubleReplacing) || record.processDoubleReplacing == nullptr))
        throw RuntimeError(aboutFile(pluginPath, "plug-in does not process 64-bit audio (try --precision 32)"));
    if (!doublePrecision && (!effect->hasFlag(vst::effFlagsCanReplacing) || record.processReplacing == nullptr))
        throw RuntimeError(aboutFile(pluginPath, "plug-in does not process 32-bit audio in place of its output"));
    effect->prepare(sampleRate, options.blockSize, doublePrecision);
    if (!options.loadChunkPath.empty()) loadChunkFile(*effect, options.loadChunkPath);
    applySettings(*effect, settings);
    return effect;
}

}  // namespace render
