/*
 * Opens a module in three steps: load the library, run its load entry, check that GetPluginFactory
 * is there. A Vst3Module is built only when no step failed, so each instance starts out entered
 * and owes one unload entry, which close() runs before unloading.
 */
#include "vst3_module.h"

namespace hostkit {

namespace {

#if defined(_WIN32)
constexpr const char* kEntryName = "InitDll";
constexpr const char* kExitName = "ExitDll";
#else
constexpr const char* kEntryName = "ModuleEntry";
constexpr const char* kExitName = "ModuleExit";
#endif

// Runs the load entry: Windows' takes nothing, Linux's the library handle.
bool enter(const SharedLibrary& library, std::string& error, Vst3Module::Failure& failure) {
#if defined(_WIN32)
    const auto entry = library.symbol<InitDllProc>(kEntryName);
    const bool found = entry != nullptr;
    // A missing entry is not called; found then tells it apart from one that answered false.
    const bool entered = found && entry();
#else
    const auto entry = library.symbol<ModuleEntryProc>(kEntryName);
    const bool found = entry != nullptr;
    const bool entered = found && entry(library.nativeHandle());
#endif
    if (!found) {
        error = std::string("no ") + kEntryName;
        failure = Vst3Module::Failure::noEntry;
    } else if (!entered) {
        error = std::string(kEntryName) + " answered false";
        failure = Vst3Module::Failure::entryRefused;
    }
    return entered;
}

}  // namespace

std::unique_ptr<Vst3Module> Vst3Module::open(const std::string& path, std::string& error, Failure* failure) {
    Failure step = Failure::none;
    std::unique_ptr<SharedLibrary> library = SharedLibrary::open(path, error);
    // From here a step other than none means failure; enter() fills in error and step for its own
    // two cases.
    if (!library) step = Failure::load;
    // Entered but unusable: unloaded without running its unload entry.
    if (library && enter(*library, error, step) && library->address("GetPluginFactory") == nullptr) {
        error = "no GetPluginFactory";
        step = Failure::noFactory;
    }
    if (failure != nullptr) *failure = step;
    if (step != Failure::none) return nullptr;
    return std::unique_ptr<Vst3Module>(new Vst3Module(std::move(library)));
}

Vst3Module::~Vst3Module() { close(); }

vst3::IPluginFactory* Vst3Module::factory() const {
    const auto getFactory = library_->symbol<GetFactoryProc>("GetPluginFactory");
    return getFactory != nullptr ? getFactory() : nullptr;
}

bool Vst3Module::close() {
    // The destructor after an explicit close() stops here, so the unload entry runs at most once.
    if (!entered_) return true;
    entered_ = false;
    const auto exit = library_->symbol<ModuleExitProc>(kExitName);
    const bool exited = exit != nullptr && exit();
    // unload() stands first so that it runs even when the unload entry is missing or answered
    // false; the other order would skip it.
    return library_->unload() && exited;
}

}  // namespace hostkit
