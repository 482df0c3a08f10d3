// The benchmark cases of one run.
#pragma once

#include <string>

namespace bench {

// Registers, in this order: for every width, settings, signal and block size
// the floor followed by Tonnerell3 on the same frames; then the floor's parts
// alone; then the silence-after-a-loud-passage cases.
void registerCases(const std::string& pluginPath);

}  // namespace bench
