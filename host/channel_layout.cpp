/*
 * Checks an effect's input and output counts against a file's channel count, throwing RuntimeError
 * at the first misfit.
 */
#include "channel_layout.h"

#include "errors.h"

namespace render {

void checkChannelLayout(const LoadedEffect& effect, int fileChannels, const std::string& filePath) {
    const vst::AEffect& record = effect.aeffect();
    if (record.numOutputs < 1) throw RuntimeError(aboutFile(effect.path(), "plug-in has no audio outputs"));
    if (record.numInputs < 1) {
        throw RuntimeError(aboutFile(effect.path(),
                                     "plug-in has no audio inputs: the tool feeds effects, not "
                                     "instruments or generators"));
    }
    // An effect gets this far only with at least one input; mono then passes with any of them,
    // while stereo needs two or more.
    if (fileChannels == 2 && record.numInputs == 1) {
        throw RuntimeError(
            aboutFile(filePath, "is stereo but the plug-in " + effect.path() + " has one input: give a mono file"));
    }
}

}  // namespace render
