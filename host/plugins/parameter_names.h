// How the tool matches the parameter names of the command line (Input,
// Treble, Bass) with what a plug-in calls its parameters.
#pragma once

#include <cctype>
#include <cstddef>
#include <string_view>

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

}  // namespace render
