// The --help text: every option, and how the tool treats containers and
// encodings, files, channels, warnings, signals and exit statuses. Laid out
// for help2man (sections end in a colon, options are indented), and the
// same wherever the tool was built.
#pragma once

#include <string>

namespace render {

// The whole text, lines of at most 79 columns.
std::string usageText();

}  // namespace render
