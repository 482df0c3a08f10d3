// Loads a VST 2.4 plug-in library with the system loader and finds its entry,
// as any host does: dlopen on Linux, LoadLibrary on Windows.
#pragma once

#include <memory>
#include <string>

#include "aeffect.h"

namespace vsthost {

// Signature of the exported entry (VSTPluginMain, or main in older plug-ins).
using PluginEntry = vst::AEffect*(VST_CALL*)(vst::audioMasterCallback);

class PluginLibrary {
public:
    // Loads the library at path; null with a reason in error when it cannot.
    static std::unique_ptr<PluginLibrary> open(const std::string& path, std::string& error);
    // Unloads the library; every effect created from it must be closed first.
    ~PluginLibrary();

    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    // The exported function of that name, or null.
    PluginEntry entry(const char* name) const;
    // VSTPluginMain, else main, else null.
    PluginEntry mainEntry() const;

private:
    explicit PluginLibrary(void* handle) : handle_(handle) {}
    void* handle_;
};

}  // namespace vsthost
