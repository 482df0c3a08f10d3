/*
 * Loads a plug-in library, runs its entry function, hands out its factory and runs its exit
 * function before unloading. The platform differences sit mostly in three small wrappers and two
 * function names. A Vst3Module exists only once the entry function has answered true and
 * GetPluginFactory was found; a null handle_ afterwards marks it as closed. Pointers obtained from
 * the module must not be used after close.
 */
#include "vst3_module.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace vst3host {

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
bool unloadLibrary(void* handle) { return FreeLibrary(static_cast<HMODULE>(handle)) != 0; }
constexpr const char* kEntryName = "InitDll";
constexpr const char* kExitName = "ExitDll";
#else
void* loadLibrary(const std::string& path, std::string& error) {
    // RTLD_NOW resolves symbols at once, so a missing one fails here with a message and not later
    // in the middle of a call.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) error = dlerror();
    return handle;
}
void* findSymbol(void* handle, const char* name) { return dlsym(handle, name); }
bool unloadLibrary(void* handle) { return dlclose(handle) == 0; }
constexpr const char* kEntryName = "ModuleEntry";
constexpr const char* kExitName = "ModuleExit";
#endif

}  // namespace

std::unique_ptr<Vst3Module> Vst3Module::open(const std::string& path, std::string& error) {
    void* handle = loadLibrary(path, error);
    if (handle == nullptr) return nullptr;
    void* entry = findSymbol(handle, kEntryName);
    bool entered = false;
    if (entry == nullptr) {
        error = std::string("no ") + kEntryName;
    } else {
#if defined(_WIN32)
        // InitDll takes no argument, so the exit function's type fits it; ModuleEntry below is
        // given the library handle.
        entered = reinterpret_cast<ModuleExitProc>(entry)();
#else
        entered = reinterpret_cast<ModuleEntryProc>(entry)(handle);
#endif
        if (!entered) error = std::string(kEntryName) + " answered false";
    }
    if (!entered || findSymbol(handle, "GetPluginFactory") == nullptr) {
        // Set only when the entry succeeded, so that an earlier message is not overwritten.
        if (entered) error = "no GetPluginFactory";
        unloadLibrary(handle);
        return nullptr;
    }
    return std::unique_ptr<Vst3Module>(new Vst3Module(handle));
}

Vst3Module::~Vst3Module() { close(); }

vst3::IPluginFactory* Vst3Module::factory() const {
    auto getFactory = reinterpret_cast<GetFactoryProc>(symbol("GetPluginFactory"));
    return getFactory != nullptr ? getFactory() : nullptr;
}

void* Vst3Module::symbol(const char* name) const { return handle_ != nullptr ? findSymbol(handle_, name) : nullptr; }

bool Vst3Module::close() {
    // A second close, such as the destructor's after an explicit one, does nothing and counts as
    // success.
    if (handle_ == nullptr) return true;
    auto exit = reinterpret_cast<ModuleExitProc>(findSymbol(handle_, kExitName));
    // Must run while the library is still loaded. If it is missing or answers false, the library
    // is unloaded all the same and close answers false.
    const bool exited = exit != nullptr && exit();
    const bool unloaded = unloadLibrary(handle_);
    handle_ = nullptr;
    return exited && unloaded;
}

bool Vst3Module::isLoaded(const std::string& path) {
#if defined(_WIN32)
    // Takes no reference, so there is nothing to give back.
    return GetModuleHandleA(path.c_str()) != nullptr;
#else
    // RTLD_NOLOAD loads nothing, but a handle it finds counts as one more reference; without the
    // dlclose, asking would keep the library loaded.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr) return false;
    dlclose(handle);
    return true;
#endif
}

}  // namespace vst3host
