#include "shared_library.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>

#include <filesystem>
#endif

#include "binary_check.h"

namespace hostkit {
namespace {

#if !defined(_WIN32)
// The file the path names: the loader searches its library folders for a
// name without a slash instead of taking the file beside the caller.
std::string fileToLoad(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.string();
}
#endif

}  // namespace

std::unique_ptr<SharedLibrary> SharedLibrary::open(const std::string& path, std::string& error) {
    // The loader maps a module cut short and the process dies of SIGBUS on
    // its first touch of the missing pages; and it calls a module of
    // another machine a missing file.
    if (const std::optional<std::string> problem = binaryProblem(path)) {
        error = *problem;
        return nullptr;
    }
#if defined(_WIN32)
    HMODULE handle = LoadLibraryA(path.c_str());
    if (handle == nullptr) {
        error = "cannot load library (Windows error " + std::to_string(GetLastError()) + ")";
        return nullptr;
    }
#else
    void* handle = dlopen(fileToLoad(path).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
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
    void* handle = dlopen(fileToLoad(path).c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr) return false;
    dlclose(handle);
    return true;
#endif
}

}  // namespace hostkit
