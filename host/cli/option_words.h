// What the command line gives, as the parser gathers it before it decides
// the mode: the Options fields an option sets as given, and the words of
// the options converted and checked afterwards. The option table
// (option_table.h) says which option fills which field.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "cli/options.h"
#include "plugins/effect_settings.h"

namespace render {

// --input, --treble, --bass as given: one list each, in kSettings' order.
using SettingWords = std::array<std::vector<std::string>, kSettings.size()>;

struct OptionWords : Options {
    SettingWords settingWords;
    std::string blockSize, precision, rate, jobs, rawInput;
    std::string format;                      // --format: planned once the mode is known
    std::vector<std::string> parameterWords;  // --param NAME=VALUE
    std::vector<std::string> positional;      // INPUT OUTPUT, or a batch's INPUTs
    bool list = false, help = false, version = false;
};

}  // namespace render
