// The benchmark cases of one run.
#pragma once

#include <string>

namespace bench {

// Registers, in this order: 3 Band EQ at every block size (when eqPath is
// empty, one case that says why it is skipped); then for every width,
// settings, signal and block size the floor followed by Tonnerell3 on the
// same frames; then the floor's parts alone; then the silence-after-a-loud-
// passage cases.
void registerCases(const std::string& pluginPath, const std::string& eqPath);

}  // namespace bench
