// What makes a plug-in binary unloadable before the system loader is asked:
// a module built for another machine (which the loader reports as a missing
// file) and one cut short (whose pages past the end of the file kill the
// process with SIGBUS once touched). Reads the ELF or PE headers only.
#pragma once

#include <optional>
#include <string>

namespace hostkit {

// Why the binary at path cannot be loaded on this machine, from its headers:
// "built for aarch64; this machine is x86-64", "file is truncated (...)".
// Nothing when the headers look loadable, or the file is no ELF or PE file
// (the loader then says what it is). Any thread; never on an audio path.
std::optional<std::string> binaryProblem(const std::string& path);

}  // namespace hostkit
