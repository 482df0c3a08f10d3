// The plug-in loaded when no --plugin is given: the Tonnerell3 build that
// came with the tool, found relative to the tool's own executable, in the
// build tree and in the installed layout.
#pragma once

#include <string>

namespace render {

// Where the default plug-in is looked for, relative to the folder of the
// executable, in this order (for --help).
struct DefaultPluginPlaces {
    const char* buildTree;
    const char* installed;
};
DefaultPluginPlaces defaultPluginPlaces();

// The first of those places that holds the plug-in. Throws RuntimeError
// naming the places looked at when none does.
std::string findDefaultPlugin();

}  // namespace render
