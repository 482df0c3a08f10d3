// The LV2 entry: the one descriptor of the bundle's one plug-in. Every
// function here only forwards to TonePlugin; none lets an exception out.
#include <new>

#include <lv2/core/lv2.h>

#include "plugin_identity.h"
#include "tone_plugin.h"

namespace tonnerell3::lv2_shell {
namespace {

TonePlugin* instanceOf(LV2_Handle handle) { return static_cast<TonePlugin*>(handle); }

// Requires no host feature: every offered one is ignored.
LV2_Handle instantiate(const LV2_Descriptor*, double sampleRate, const char*, const LV2_Feature* const*) {
    return new (std::nothrow) TonePlugin(sampleRate);
}

void connectPort(LV2_Handle handle, uint32_t port, void* data) { instanceOf(handle)->connect(port, data); }

void activate(LV2_Handle handle) { instanceOf(handle)->activate(); }

void run(LV2_Handle handle, uint32_t frames) { instanceOf(handle)->run(frames); }

// The state stays as it is; the next activate resets it.
void deactivate(LV2_Handle) {}

void cleanup(LV2_Handle handle) { delete instanceOf(handle); }

const void* extensionData(const char*) { return nullptr; }

const LV2_Descriptor kDescriptor = {
    kPluginUri, instantiate, connectPort, activate, run, deactivate, cleanup, extensionData,
};

}  // namespace
}  // namespace tonnerell3::lv2_shell

// The bundle's one plug-in at index 0, null for any other index.
// LV2_SYMBOL_EXPORT holds the extern "C" itself.
LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index) {
    return index == 0 ? &tonnerell3::lv2_shell::kDescriptor : nullptr;
}
