// A CLAP module loaded the way a host loads one: the system loader, the
// exported clap_entry, its init with the module's path, and deinit before
// the module is unloaded. Nothing else of the module is looked up.
#pragma once

#include <memory>
#include <string>

#include <clap/entry.h>
#include <clap/plugin-factory.h>

#include "shared_library.h"

namespace hostkit {

class ClapModule {
public:
    // Loads the module at path and calls its entry's init once; null with a
    // reason in error when any step fails (a module whose init answers false
    // is unloaded without deinit). Main thread; never on an audio path.
    static std::unique_ptr<ClapModule> open(const std::string& path, std::string& error);
    // deinit, then unload; every plug-in made from it must be destroyed first.
    ~ClapModule();
    ClapModule(const ClapModule&) = delete;
    ClapModule& operator=(const ClapModule&) = delete;

    const clap_plugin_entry_t& entry() const { return *entry_; }
    // The plug-in factory, or null.
    const clap_plugin_factory_t* factory() const;
    // Whether the system loader still has the module at path loaded.
    static bool isLoaded(const std::string& path) { return SharedLibrary::isLoaded(path); }

private:
    ClapModule(std::unique_ptr<SharedLibrary> library, const clap_plugin_entry_t* entry)
        : library_(std::move(library)), entry_(entry) {}
    std::unique_ptr<SharedLibrary> library_;
    const clap_plugin_entry_t* entry_;
};

}  // namespace hostkit
