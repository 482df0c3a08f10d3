/*
 * Rejects unusable layouts by throwing, testing the plug-in on its own first and then against the
 * file.
 */
#include "audio/channel_layout.h"

#include "cli/errors.h"

namespace render {

void checkChannelLayout(const Effect& effect, int fileChannels, const std::string& filePath) {
    if (effect.numOutputs() < 1) throw RuntimeError(aboutFile(effect.path(), "plug-in has no audio outputs"));
    if (effect.numInputs() < 1) {
        throw RuntimeError(aboutFile(effect.path(),
                                     "plug-in has no audio inputs: the tool feeds effects, not "
                                     "instruments or generators"));
    }
    // The one refusal that depends on the file, so the message starts with its path and names the
    // plug-in inside.
    if (fileChannels == 2 && effect.numInputs() == 1) {
        throw RuntimeError(
            aboutFile(filePath, "is stereo but the plug-in " + effect.path() + " has one input: give a mono file"));
    }
}

}  // namespace render
