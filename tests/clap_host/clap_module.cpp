/*
 * Loads a CLAP module from a path, checks and initialises its entry, and hands out its plug-in
 * factory until the object is destroyed. A few wrapper functions hide the difference between the
 * Windows loader and dlopen, so open and the destructor read the same on both. A ClapModule exists
 * only after init succeeded, which is why its destructor can call deinit without a check.
 */
#include "clap_module.h"

#include <cstdlib>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace claphost {

namespace {

#if defined(_WIN32)
void* loadLibrary(const std::string& path, std::string& error) {
    HMODULE module = LoadLibraryA(path.c_str());
    if (module == nullptr) error = "LoadLibrary failed with error " + std::to_string(GetLastError());
    return reinterpret_cast<void*>(module);
}
void* findSymbol(void* handle, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}
void unloadLibrary(void* handle) { FreeLibrary(static_cast<HMODULE>(handle)); }
#else
void* loadLibrary(const std::string& path, std::string& error) {
    // RTLD_NOW makes an unresolved symbol fail here with a message instead of at a later call.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) error = dlerror();
    return handle;
}
void* findSymbol(void* handle, const char* name) { return dlsym(handle, name); }
void unloadLibrary(void* handle) { dlclose(handle); }
#endif

}  // namespace

const std::string& modulePath() {
    // The environment is read once, on the first call; an unset variable gives an empty path.
    static const std::string path = [] {
        const char* value = std::getenv("TONNERELL3_CLAP_MODULE");
        return std::string(value != nullptr ? value : "");
    }();
    return path;
}

std::unique_ptr<ClapModule> ClapModule::open(const std::string& path, std::string& error) {
    void* handle = loadLibrary(path, error);
    if (handle == nullptr) return nullptr;
    const auto* entry = static_cast<const clap_plugin_entry_t*>(findSymbol(handle, "clap_entry"));
    if (entry == nullptr) {
        // The version is checked before the function pointers are used, and init comes last, so
        // each failure gets its own message.
        error = "no clap_entry";
    } else if (!clap_version_is_compatible(entry->clap_version)) {
        error = "clap_entry has an incompatible CLAP version";
    } else if (entry->init == nullptr || entry->deinit == nullptr || entry->get_factory == nullptr) {
        error = "clap_entry has a null function";
    } else if (!entry->init(path.c_str())) {
        error = "clap_entry.init answered false";
    } else {
        return std::unique_ptr<ClapModule>(new ClapModule(handle, entry));
    }
    // The failures after loading meet here. None of them had a successful init, so the library is
    // unloaded without deinit.
    unloadLibrary(handle);
    return nullptr;
}

ClapModule::~ClapModule() {
    // deinit has to come first: entry_ points into the library that the next line unloads.
    entry_->deinit();
    unloadLibrary(handle_);
}

const clap_plugin_factory_t* ClapModule::factory() const {
    return static_cast<const clap_plugin_factory_t*>(entry_->get_factory(CLAP_PLUGIN_FACTORY_ID));
}

bool ClapModule::isLoaded(const std::string& path) {
#if defined(_WIN32)
    HMODULE module = nullptr;
    return GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, path.c_str(), &module) != 0;
#else
    // RTLD_NOLOAD gives a handle only if the library is already loaded, but still adds a
    // reference, which the dlclose below gives back.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr) return false;
    dlclose(handle);
    return true;
#endif
}

}  // namespace claphost
