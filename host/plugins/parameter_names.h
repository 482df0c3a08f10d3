// How the tool matches the parameter names of the command line (Input,
// Treble, Bass) with what a plug-in calls its parameters.
#pragma once

#include <cctype>
#include <cstddef>
#include <string_view>

#include "plugins/effect.h"

namespace render {

// Whether a and b are the same name, ignoring the case of ASCII letters.
inline bool sameParameterName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// The index of the first parameter of effect answering to name (ignoring
// case), or -1.
inline std::int32_t findParameter(const Effect& effect, std::string_view name) {
    for (const ParameterName& parameter : effect.parameterNames())
        if (sameParameterName(parameter.name, name)) return parameter.index;
    return -1;
}

}  // namespace render
