// The module's exported entries: the factory, and the load and unload calls
// a host makes around it (ModuleEntry and ModuleExit on Linux, InitDll and
// ExitDll on Windows). The module needs no set-up of its own.
#include "factory.h"

#if defined(_WIN32)
#define TONNERELL3_VST3_EXPORT extern "C"
#else
#define TONNERELL3_VST3_EXPORT extern "C" __attribute__((visibility("default")))
#endif

TONNERELL3_VST3_EXPORT vst3::IPluginFactory* VST3_CALL GetPluginFactory() {
    return tonnerell3::vst3_shell::Factory::acquire();
}

#if defined(_WIN32)
// Called without arguments, so both calling conventions agree.
TONNERELL3_VST3_EXPORT bool InitDll() { return true; }
TONNERELL3_VST3_EXPORT bool ExitDll() { return true; }
#else
TONNERELL3_VST3_EXPORT bool ModuleEntry(void* /*sharedLibraryHandle*/) { return true; }
TONNERELL3_VST3_EXPORT bool ModuleExit() { return true; }
#endif
