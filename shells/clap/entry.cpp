// The module's one exported symbol, clap_entry: init and deinit around the
// host's use of the module, and the plug-in factory. The module needs no
// set-up of its own; init and deinit only count, so that the factory is
// handed out only between them.
#include <atomic>
#include <cstring>

#include <clap/entry.h>

#include "factory.h"

namespace {

std::atomic<int> initCount{0};

bool CLAP_ABI initModule(const char* /*pluginPath*/) {
    initCount.fetch_add(1);
    return true;
}

void CLAP_ABI deinitModule() {
    int count = initCount.load();
    while (count > 0 && !initCount.compare_exchange_weak(count, count - 1)) {
    }
}

const void* CLAP_ABI moduleFactory(const char* factoryId) {
    if (initCount.load() <= 0 || factoryId == nullptr || std::strcmp(factoryId, CLAP_PLUGIN_FACTORY_ID) != 0)
        return nullptr;
    return &tonnerell3::clap_shell::factory();
}

}  // namespace

extern "C" CLAP_EXPORT const clap_plugin_entry_t clap_entry{CLAP_VERSION_INIT, initModule, deinitModule,
                                                           moduleFactory};
