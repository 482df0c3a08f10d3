// A VST3 module whose load entry answers false (InitDll on Windows,
// ModuleEntry elsewhere), as a module does that cannot start. It exports a
// GetPluginFactory too, so that a host that went on regardless would find
// one: a host must refuse the module at its entry. The factory is never
// called (and answers none), so its calling convention does not matter.
#if defined(_WIN32)
#define REFUSING_EXPORT extern "C" __declspec(dllexport)
#else
#define REFUSING_EXPORT extern "C" __attribute__((visibility("default")))
#endif

REFUSING_EXPORT void* GetPluginFactory() { return nullptr; }

#if defined(_WIN32)
REFUSING_EXPORT bool InitDll() { return false; }
REFUSING_EXPORT bool ExitDll() { return true; }
#else
REFUSING_EXPORT bool ModuleEntry(void*) { return false; }
REFUSING_EXPORT bool ModuleExit() { return true; }
#endif
