// Loads a VST3 module the way a host does: dlopen and ModuleEntry on Linux,
// LoadLibrary and InitDll on Windows, then GetPluginFactory; the reverse on
// close. Knows no effect.
#pragma once

#include <memory>
#include <string>

#include "plugin_factory.h"

namespace vst3host {

class Vst3Module {
public:
    // Loads the module binary at path and runs its load entry; null with a
    // reason in error when either fails.
    static std::unique_ptr<Vst3Module> open(const std::string& path, std::string& error);
    // Runs the unload entry and unloads (close() if not done yet).
    ~Vst3Module();
    Vst3Module(const Vst3Module&) = delete;
    Vst3Module& operator=(const Vst3Module&) = delete;

    // GetPluginFactory's answer: a new reference the caller releases.
    vst3::IPluginFactory* factory() const;
    // The exported symbol of that name, or null.
    void* symbol(const char* name) const;
    // Runs the unload entry and unloads; false when the entry answers false
    // or the system refuses. Every object of the module must be released.
    bool close();
    // Whether the system still has the module at path mapped.
    static bool isLoaded(const std::string& path);

private:
    explicit Vst3Module(void* handle) : handle_(handle) {}
    void* handle_;
};

// Functions of the module's entries.
using GetFactoryProc = vst3::IPluginFactory*(VST3_CALL*)();
using ModuleEntryProc = bool (*)(void*);
using ModuleExitProc = bool (*)();

}  // namespace vst3host
