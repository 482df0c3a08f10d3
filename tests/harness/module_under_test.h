// The module a test program drives, named by an environment variable and
// opened once for the whole program by the host kit; a program whose module
// does not open stops at once, naming the variable, so that no test passes
// without it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace testhost {

// The value of the environment variable, or "" when it is unset.
inline std::string environmentValue(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr ? value : "";
}

// Module::open(path, error) on the first call, the same module on later
// ones (one module of each type a program); aborts when it does not open.
template <typename Module>
Module& openedOnce(const std::string& path, const char* variable) {
    static const std::unique_ptr<Module> opened = [&] {
        std::string error;
        std::unique_ptr<Module> module = Module::open(path, error);
        if (!module) {
            std::fprintf(stderr, "cannot load the module '%s' (set %s): %s\n", path.c_str(), variable, error.c_str());
            std::abort();
        }
        return module;
    }();
    return *opened;
}

}  // namespace testhost
