// The host record the tool hands to a CLAP plug-in, made from the host
// kit's and named after the tool, and the text of the plug-in's fields.
#pragma once

#include <string>

#include "host_objects.h"

namespace render {

// The host record given to create_plugin: the tool's name; it offers no
// extension.
class ToolClapHost : public hostkit::ClapHost {
public:
    ToolClapHost();
};

// A text field of the plug-in's (descriptor, port or parameter): "" for null.
std::string clapText(const char* text);

}  // namespace render
