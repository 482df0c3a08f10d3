// Loads a VST3 module the way a host does: dlopen and ModuleEntry on Linux,
// LoadLibrary and InitDll on Windows, then GetPluginFactory; the reverse on
// close. Knows no effect.
#pragma once

#include <memory>
#include <string>

#include "plugin_factory.h"
#include "shared_library.h"

namespace hostkit {

class Vst3Module {
public:
    // Which step of open() failed, for hosts that word each case themselves.
    enum class Failure { none, load, noEntry, entryRefused, noFactory };

    // Loads the module binary at path and runs its load entry; null with a
    // reason in error (and the step in failure) when either fails or there
    // is no GetPluginFactory. Any thread; never on an audio path.
    static std::unique_ptr<Vst3Module> open(const std::string& path, std::string& error,
                                            Failure* failure = nullptr);
    // Runs the unload entry and unloads (close() if not done yet).
    ~Vst3Module();
    Vst3Module(const Vst3Module&) = delete;
    Vst3Module& operator=(const Vst3Module&) = delete;

    // GetPluginFactory's answer: a new reference the caller releases.
    vst3::IPluginFactory* factory() const;
    // The exported symbol of that name, or null.
    void* symbol(const char* name) const { return library_->address(name); }
    // Runs the unload entry and unloads; false when the entry answers false
    // or the system refuses. Every object of the module must be released.
    bool close();
    // Whether the system still has the module at path mapped.
    static bool isLoaded(const std::string& path) { return SharedLibrary::isLoaded(path); }

private:
    explicit Vst3Module(std::unique_ptr<SharedLibrary> library) : library_(std::move(library)) {}
    std::unique_ptr<SharedLibrary> library_;
    bool entered_ = true;  // until close() runs the unload entry
};

// Functions of the module's entries.
using GetFactoryProc = vst3::IPluginFactory*(VST3_CALL*)();
using ModuleEntryProc = bool (*)(void*);
using InitDllProc = bool (*)();
using ModuleExitProc = bool (*)();

}  // namespace hostkit
