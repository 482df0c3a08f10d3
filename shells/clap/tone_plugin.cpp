// Creation, the lifecycle calls, extension discovery, the audio ports, the
// latency and the state.
#include "tone_plugin.h"

#include <cstring>
#include <limits>
#include <new>
#include <optional>

#include "plugin_identity.h"
#include "plugin_layout.h"
#include "sample_rate.h"
#include "state_stream.h"

namespace tonnerell3::clap_shell {

// These tables are filled by position, so the entries must keep the member order of the CLAP
// structs. They hold no instance data, and every instance shares them.
const clap_plugin_audio_ports_t TonePlugin::kAudioPorts{portCount, portInfo};
const clap_plugin_params_t TonePlugin::kParams{parameterCount, parameterInfo, parameterValue,
                                                 valueToText,    textToValue,   flush};
const clap_plugin_state_t TonePlugin::kState{saveState, loadState};
const clap_plugin_latency_t TonePlugin::kLatency{latency};

// Storing this as plugin_data is what lets the static callbacks find their instance through of().
// The callbacks follow the member order of clap_plugin.
TonePlugin::TonePlugin() noexcept
    : plugin{&descriptor(), this,    init,          destroy,   activate, deactivate, startProcessing,
             stopProcessing, reset, process, extension, onMainThread},
      effect() {}

TonePlugin* TonePlugin::create() noexcept { return new (std::nothrow) TonePlugin(); }

// Valid only for a record obtained from record(); neither the pointer nor plugin_data is checked.
TonePlugin& TonePlugin::of(const clap_plugin_t* plugin) noexcept { return *static_cast<TonePlugin*>(plugin->plugin_data); }

// Nothing to set up: the instance is complete from creation.
bool TonePlugin::init(const clap_plugin_t* /*plugin*/) { return true; }

// The record is a member of the deleted object, so the host's pointer dies with this call.
void TonePlugin::destroy(const clap_plugin_t* plugin) { delete &of(plugin); }

// The rate must be one the core accepts and the largest block between 1
// and the core's 32-bit frame count; activate clears the history as a new
// instance starts, so every activation renders the same output.
bool TonePlugin::activate(const clap_plugin_t* plugin, double sampleRate, std::uint32_t minFrames,
                          std::uint32_t maxFrames) {
    TonePlugin& self = of(plugin);
    const std::optional<float> rate = core::acceptedRate(sampleRate);
    // processAudio casts the frame count to int32, so a maxFrames of 2147483648 is refused here;
    // process then rejects any block above maxFrames.
    constexpr auto kLargestBlock = std::uint32_t(std::numeric_limits<std::int32_t>::max());
    // A second activate without a deactivate is refused before anything is stored, so a running
    // instance keeps its rate and block size. A range such as minFrames 64 with maxFrames 32 fails
    // too.
    if (self.active.load() || !rate || maxFrames < 1 || maxFrames > kLargestBlock || minFrames > maxFrames)
        return false;
    self.sampleRate = *rate;
    self.maxFrames = maxFrames;
    self.effect.reset();
    // Stored last: process loads this flag with acquire, so once it sees true it also sees the
    // rate, the block limit and the reset effect.
    self.active.store(true);
    return true;
}

void TonePlugin::deactivate(const clap_plugin_t* plugin) {
    TonePlugin& self = of(plugin);
    // Clearing this too means that after a later activate, process answers an error until
    // startProcessing is called again.
    self.processing.store(false);
    self.active.store(false);
}

bool TonePlugin::startProcessing(const clap_plugin_t* plugin) {
    TonePlugin& self = of(plugin);
    if (!self.active.load()) return false;
    self.processing.store(true);
    return true;
}

void TonePlugin::stopProcessing(const clap_plugin_t* plugin) { of(plugin).processing.store(false); }

// Only the effect is reset; the active and processing flags, the rate and the block limit stay, so
// processing can go on without a new activate.
void TonePlugin::reset(const clap_plugin_t* plugin) { of(plugin).effect.reset(); }

// Ids are compared by content, as the host passes its own string. Null tells the host that an
// extension is not supported.
const void* TonePlugin::extension(const clap_plugin_t* /*plugin*/, const char* id) {
    if (id == nullptr) return nullptr;
    if (std::strcmp(id, CLAP_EXT_AUDIO_PORTS) == 0) return &kAudioPorts;
    if (std::strcmp(id, CLAP_EXT_PARAMS) == 0) return &kParams;
    if (std::strcmp(id, CLAP_EXT_STATE) == 0) return &kState;
    if (std::strcmp(id, CLAP_EXT_LATENCY) == 0) return &kLatency;
    return nullptr;
}

// The plug-in never asks for a main-thread callback.
void TonePlugin::onMainThread(const clap_plugin_t* /*plugin*/) {}

std::uint32_t TonePlugin::portCount(const clap_plugin_t* /*plugin*/, bool /*isInput*/) { return kPortCount; }

bool TonePlugin::portInfo(const clap_plugin_t* /*plugin*/, std::uint32_t index, bool isInput,
                          clap_audio_port_info_t* info) {
    if (index >= kPortCount || info == nullptr) return false;
    info->id = kMainPortId;
    // Clears the whole fixed-size array, so no stale bytes follow the short name copied next.
    std::memset(info->name, 0, sizeof info->name);
    std::strcpy(info->name, isInput ? "Stereo In" : "Stereo Out");
    info->flags = CLAP_AUDIO_PORT_IS_MAIN | CLAP_AUDIO_PORT_SUPPORTS_64BITS;
    info->channel_count = kChannels;
    info->port_type = CLAP_PORT_STEREO;
    // Input and output ports share the id 0, so each names the other as its partner and the host
    // may pass the same buffers for both.
    info->in_place_pair = kMainPortId;
    return true;
}

std::uint32_t TonePlugin::latency(const clap_plugin_t* /*plugin*/) { return 0; }

bool TonePlugin::saveState(const clap_plugin_t* plugin, const clap_ostream_t* stream) {
    return writeSettings(stream, of(plugin).effect.parameters());
}

// Loads straight into the live values that process snapshots at the start of each block, so a
// restored state is heard from the next block, with no reset of the filters.
bool TonePlugin::loadState(const clap_plugin_t* plugin, const clap_istream_t* stream) {
    return readSettings(stream, of(plugin).effect.parameters());
}

}  // namespace tonnerell3::clap_shell
