/*
 * Loads a CLAP module and ties its entry's init and deinit to the lifetime of a ClapModule. open()
 * hands back an object only after init succeeded, so the destructor can call deinit without a
 * check.
 */
#include "clap_module.h"

namespace hostkit {

std::unique_ptr<ClapModule> ClapModule::open(const std::string& path, std::string& error) {
    std::unique_ptr<SharedLibrary> library = SharedLibrary::open(path, error);
    if (!library) return nullptr;
    const auto* entry = static_cast<const clap_plugin_entry_t*>(library->address("clap_entry"));
    // The version is checked before any entry function is used. Each failed check falls through to
    // the null return, where library goes out of scope and unloads the module.
    if (entry == nullptr) {
        error = "no clap_entry";
    } else if (!clap_version_is_compatible(entry->clap_version)) {
        error = "clap_entry has an incompatible CLAP version";
    } else if (entry->init == nullptr || entry->deinit == nullptr || entry->get_factory == nullptr) {
        error = "clap_entry has a null function";
    } else if (!entry->init(path.c_str())) {
        error = "clap_entry.init answered false";
    } else {
        return std::unique_ptr<ClapModule>(new ClapModule(std::move(library), entry));
    }
    return nullptr;
}

ClapModule::~ClapModule() {
    // deinit is code inside the module, so it has to run while the module is still mapped.
    entry_->deinit();
    library_->unload();
}

const clap_plugin_factory_t* ClapModule::factory() const {
    return static_cast<const clap_plugin_factory_t*>(entry_->get_factory(CLAP_PLUGIN_FACTORY_ID));
}

}  // namespace hostkit
