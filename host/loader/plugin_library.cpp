/*
 * Wraps one system library handle: open() builds the object only after the load has succeeded,
 * entry() looks names up through the handle, and the destructor gives it back.
 */
#include "plugin_library.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace vsthost {

std::unique_ptr<PluginLibrary> PluginLibrary::open(const std::string& path, std::string& error) {
#if defined(_WIN32)
    HMODULE handle = LoadLibraryA(path.c_str());
    if (handle == nullptr) {
        error = "cannot load library (Windows error " + std::to_string(GetLastError()) + ")";
        return nullptr;
    }
#else
    // RTLD_NOW binds every undefined function here, so a missing one fails the load rather than a
    // later call; RTLD_LOCAL keeps the library's symbols from resolving references in libraries
    // loaded afterwards.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        // Reading dlerror() also clears it, so it is called once and the result kept.
        const char* reason = dlerror();
        error = reason != nullptr ? reason : "cannot load library";
        return nullptr;
    }
#endif
    return std::unique_ptr<PluginLibrary>(new PluginLibrary(reinterpret_cast<void*>(handle)));
}

PluginLibrary::~PluginLibrary() {
#if defined(_WIN32)
    FreeLibrary(reinterpret_cast<HMODULE>(handle_));
#else
    dlclose(handle_);
#endif
}

PluginEntry PluginLibrary::entry(const char* name) const {
#if defined(_WIN32)
    return reinterpret_cast<PluginEntry>(
        reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(handle_), name)));
#else
    return reinterpret_cast<PluginEntry>(dlsym(handle_, name));
#endif
}

PluginEntry PluginLibrary::mainEntry() const {
    if (PluginEntry found = entry("VSTPluginMain")) return found;
    return entry("main");
}

}  // namespace vsthost
