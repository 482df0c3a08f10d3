// How sound-file channels meet a plug-in's inputs and outputs. Files are
// mono or stereo; the written file is always stereo.
//   inputs:  a mono file goes to every input of a one- or two-input plug-in
//            (the same signal on both); a stereo file needs two inputs,
//            left to the first and right to the second; inputs past the
//            second get silence (side chains); a plug-in without inputs is
//            refused, as is a stereo file for a one-input plug-in.
//   outputs: the first two become left and right; a one-output plug-in's
//            output goes to both; outputs past the second are dropped; a
//            plug-in without outputs is refused.
#pragma once

#include "plugins/effect.h"

namespace render {

// Throws RuntimeError naming the plug-in (and the file, when there is one)
// for layouts the tool cannot map; fileChannels is 1 or 2.
void checkChannelLayout(const Effect& effect, int fileChannels, const std::string& filePath);

}  // namespace render
