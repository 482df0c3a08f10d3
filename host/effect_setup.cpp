#include "effect_setup.h"

#include "errors.h"

namespace render {

std::unique_ptr<LoadedEffect> loadConfiguredEffect(const std::string& pluginPath, float sampleRate, int blockSize,
                                                   Precision precision, const std::string& chunkPath,
                                                   const EffectSettings& settings) {
    std::unique_ptr<LoadedEffect> effect = LoadedEffect::load(pluginPath);
    const bool doublePrecision = precision == Precision::Double;
    const vst::AEffect& record = effect->aeffect();
    if (doublePrecision &&
        (!effect->hasFlag(vst::effFlagsCanDoubleReplacing) || record.processDoubleReplacing == nullptr))
        throw RuntimeError(aboutFile(pluginPath, "plug-in does not process 64-bit audio (try --precision 32)"));
    if (!doublePrecision && (!effect->hasFlag(vst::effFlagsCanReplacing) || record.processReplacing == nullptr))
        throw RuntimeError(aboutFile(pluginPath, "plug-in does not process 32-bit audio in place of its output"));
    if (record.numOutputs < 1) throw RuntimeError(aboutFile(pluginPath, "plug-in has no audio outputs"));
    effect->prepare(sampleRate, blockSize, doublePrecision);
    if (!chunkPath.empty()) loadChunkFile(*effect, chunkPath);
    applySettings(*effect, settings);
    return effect;
}

}  // namespace render
