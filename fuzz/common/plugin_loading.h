// How a target finds and loads the plug-in under fuzz, once, before fuzzing
// starts: the path from the environment or the build, and a stop with the
// reason when it does not load.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "shared_library.h"

namespace fuzzing {

// The plug-in a target loads: the path in the environment variable when it
// is set, else the one the build names.
inline std::string pluginPath(const char* variable, const char* built) {
    const char* fromEnvironment = std::getenv(variable);
    return fromEnvironment != nullptr ? fromEnvironment : built;
}

// Stops a target before fuzzing starts: what, at path, did not load.
[[noreturn]] inline void cannotLoad(const char* what, const std::string& path, const std::string& error) {
    std::fprintf(stderr, "cannot load %s '%s': %s\n", what, path.c_str(), error.c_str());
    std::abort();
}

// The shared object at the plug-in path, holding every symbol in entries;
// stops the target when it or one of them is missing.
inline std::unique_ptr<hostkit::SharedLibrary> openLibrary(const char* variable, const char* built, const char* what,
                                                           std::initializer_list<const char*> entries) {
    const std::string path = pluginPath(variable, built);
    std::string error;
    std::unique_ptr<hostkit::SharedLibrary> library = hostkit::SharedLibrary::open(path, error);
    if (!library) cannotLoad(what, path, error);
    for (const char* entry : entries)
        if (library->address(entry) == nullptr) cannotLoad(what, path, std::string("no ") + entry);
    return library;
}

// A module loaded once for the whole run (Module: hostkit::Vst3Module or
// hostkit::ClapModule), and its factory.
template <typename Module>
struct LoadedModule {
    // variable: the environment variable that may name its path; built: the
    // path the build names; what: what it is, for the report.
    LoadedModule(const char* variable, const char* built, const char* what)
        : variable(variable), built(built), what(what) {}

    const char* variable;
    const char* built;
    const char* what;
    std::unique_ptr<Module> module;
    decltype(std::declval<const Module&>().factory()) factory = nullptr;

    // Opens the module at the plug-in path; stops the target when it or its
    // factory is missing.
    void open() {
        const std::string path = pluginPath(variable, built);
        std::string error;
        module = Module::open(path, error);
        if (module) factory = module->factory();
        if (factory == nullptr) cannotLoad(what, path, error);
    }
};

}  // namespace fuzzing
