// --param NAME=VALUE: any parameter of any plug-in, found by its name (or
// an LV2 port's symbol, ignoring case) or its index, set to a value in the
// range setParameter takes (an LV2 port's own, else 0 to 1).
#pragma once

#include <string>
#include <vector>

#include "plugins/effect.h"

namespace render {

struct ParameterAssignment {
    std::string name;  // a name, symbol or index, as given
    float value = 0.0f;
    std::string valueText;  // the value as given, for messages
};

// Sets each assignment in turn. Throws RuntimeError when the effect has no
// parameter of that name or index, or the value is outside its range.
void applyParameterAssignments(Effect& effect, const std::vector<ParameterAssignment>& assignments);

}  // namespace render
