// The builds under test, as the test programs are told them: a path in an
// environment variable, opened once for the whole program by the host kit.
// A program whose build does not open stops at once, naming the variable,
// so that no test passes without it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace testcommon {

// The value of variable, empty when it is not set.
inline std::string environmentPath(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr ? value : "";
}

// What Loaded::open(path, error) opens (a library or a module); a program
// that cannot open it tests nothing, so it ends, naming the path and the
// variable that sets it. Callers keep the result in a function's static, so
// that it opens once.
template <typename Loaded>
std::unique_ptr<Loaded> openOrExit(const std::string& path, const char* variable) {
    std::string error;
    auto opened = Loaded::open(path, error);
    if (!opened) {
        std::fprintf(stderr, "cannot load '%s' (set %s): %s\n", path.c_str(), variable, error.c_str());
        std::abort();
    }
    return opened;
}

}  // namespace testcommon
