/*
 * Wraps the platform's library loader behind one handle. handle_ doubles as the loaded flag:
 * unload() clears it, after which address() answers null and a further unload(), including the
 * destructor's, does nothing.
 */
#include "shared_library.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace hostkit {

std::unique_ptr<SharedLibrary> SharedLibrary::open(const std::string& path, std::string& error) {
#if defined(_WIN32)
    HMODULE handle = LoadLibraryA(path.c_str());
    if (handle == nullptr) {
        error = "cannot load library (Windows error " + std::to_string(GetLastError()) + ")";
        return nullptr;
    }
#else
    // RTLD_NOW makes unresolved functions fail here instead of at their first call, and RTLD_LOCAL
    // keeps the binary's symbols from resolving those of libraries loaded later.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        // Reading dlerror clears its message, so it is called once and kept.
        const char* reason = dlerror();
        error = reason != nullptr ? reason : "cannot load library";
        return nullptr;
    }
#endif
    return std::unique_ptr<SharedLibrary>(new SharedLibrary(reinterpret_cast<void*>(handle)));
}

SharedLibrary::~SharedLibrary() { unload(); }

void* SharedLibrary::address(const char* name) const {
    if (handle_ == nullptr) return nullptr;
#if defined(_WIN32)
    return reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(handle_), name));
#else
    return dlsym(handle_, name);
#endif
}

bool SharedLibrary::unload() {
    if (handle_ == nullptr) return true;
#if defined(_WIN32)
    const bool unloaded = FreeLibrary(reinterpret_cast<HMODULE>(handle_)) != 0;
#else
    const bool unloaded = dlclose(handle_) == 0;
#endif
    // Cleared even when the system refuses, so only this call can answer false.
    handle_ = nullptr;
    return unloaded;
}

bool SharedLibrary::isLoaded(const std::string& path) {
#if defined(_WIN32)
    return GetModuleHandleA(path.c_str()) != nullptr;
#else
    // RTLD_NOLOAD gives a handle only if the binary is already loaded, but that handle adds a
    // reference, which dlclose gives back.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr) return false;
    dlclose(handle);
    return true;
#endif
}

}  // namespace hostkit
