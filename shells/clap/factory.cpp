#include "factory.h"

#include <cstring>

#include "plugin_identity.h"
#include "tone_plugin.h"

namespace tonnerell3::clap_shell {

namespace {

std::uint32_t CLAP_ABI pluginCount(const clap_plugin_factory_t* /*factory*/) { return 1; }

const clap_plugin_descriptor_t* CLAP_ABI pluginDescriptor(const clap_plugin_factory_t* /*factory*/,
                                                          std::uint32_t index) {
    return index == 0 ? &descriptor() : nullptr;
}

// Null for a missing host, a host of a CLAP version before 1, another id
// or no memory. The host is not called here or later.
const clap_plugin_t* CLAP_ABI createPlugin(const clap_plugin_factory_t* /*factory*/, const clap_host_t* host,
                                           const char* pluginId) {
    if (host == nullptr || !clap_version_is_compatible(host->clap_version) || pluginId == nullptr ||
        std::strcmp(pluginId, kPluginId) != 0)
        return nullptr;
    TonePlugin* plugin = TonePlugin::create();
    return plugin != nullptr ? plugin->record() : nullptr;
}

const clap_plugin_factory_t kFactory{pluginCount, pluginDescriptor, createPlugin};

}  // namespace

const clap_plugin_factory_t& factory() noexcept { return kFactory; }

}  // namespace tonnerell3::clap_shell
