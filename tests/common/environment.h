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

// What Loaded::open(path, error) opens (a library or a module), opened on
// the first call and the same one on later calls: one build of each type a
// program, and a later call naming another path stops the program. A
// program that cannot open it tests nothing, so it ends, naming the path
// and the variable that sets it.
template <typename Loaded>
Loaded& openedOnce(const std::string& path, const char* variable) {
    static const std::string openedPath = path;
    static const std::unique_ptr<Loaded> opened = [&] {
        std::string error;
        std::unique_ptr<Loaded> loaded = Loaded::open(path, error);
        if (!loaded) {
            std::fprintf(stderr, "cannot load '%s' (set %s): %s\n", path.c_str(), variable, error.c_str());
            std::abort();
        }
        return loaded;
    }();
    if (path != openedPath) {
        std::fprintf(stderr, "'%s' asked for after '%s': one build of a kind a program\n", path.c_str(),
                     openedPath.c_str());
        std::abort();
    }
    return *opened;
}

}  // namespace testcommon
