// A plug-in binary loaded with the system loader, as any host loads it:
// dlopen on Linux, LoadLibrary on Windows. Symbols are looked up with the
// function type each use needs, so one loader serves every format.
#pragma once

#include <memory>
#include <string>

namespace hostkit {

class SharedLibrary {
public:
    // Loads the binary at path (a relative path from the working folder,
    // never searched for), its headers checked first (binaryProblem); null
    // with a reason in error when it cannot. Any thread; never on an audio path.
    static std::unique_ptr<SharedLibrary> open(const std::string& path, std::string& error);
    // Unloads the binary unless unload() did; every object made from it
    // must be gone first.
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // The exported symbol of that name, or null (null after unload()).
    void* address(const char* name) const;
    // The exported function of that name as a Function pointer, or null.
    template <typename Function>
    Function symbol(const char* name) const {
        return reinterpret_cast<Function>(address(name));
    }
    // The system's handle (what a VST3 ModuleEntry is given on Linux).
    void* nativeHandle() const { return handle_; }
    // Unloads now; false when the system refuses. Later calls answer true.
    bool unload();

    // Whether the system still has the binary at path mapped.
    static bool isLoaded(const std::string& path);

private:
    explicit SharedLibrary(void* handle) : handle_(handle) {}
    void* handle_;
};

}  // namespace hostkit
