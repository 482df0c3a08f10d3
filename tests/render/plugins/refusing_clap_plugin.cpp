// A CLAP module (one plug-in, one stereo port each way, each output a copy
// of its input, no other extension) that refuses on request: the call
// named in STAND_IN_REFUSES (activate, start_processing or process)
// answers false or CLAP_PROCESS_ERROR and does nothing, as a plug-in does
// that cannot go on. process refuses from the second block on, so that the
// outputs still hold the first block's audio.
#include <cstdlib>
#include <cstring>

#include <clap/entry.h>
#include <clap/ext/audio-ports.h>
#include <clap/plugin-factory.h>

namespace {

bool refuses(const char* call) {
    const char* named = std::getenv("STAND_IN_REFUSES");
    return named != nullptr && std::strcmp(named, call) == 0;
}

constexpr const char* kId = "org.tonnerell3.tests.refusing";
const char* kFeatures[] = {CLAP_PLUGIN_FEATURE_AUDIO_EFFECT, nullptr};
const clap_plugin_descriptor_t kDescriptor{CLAP_VERSION_INIT, kId, "Refusing stand-in", "Tonnerell3 tests", "", "",
                                           "", "1.0.0", "", kFeatures};
long blocks = 0;

std::uint32_t CLAP_ABI portCount(const clap_plugin_t*, bool) { return 1; }
bool CLAP_ABI portInfo(const clap_plugin_t*, std::uint32_t index, bool isInput, clap_audio_port_info_t* info) {
    if (index != 0 || info == nullptr) return false;
    *info = clap_audio_port_info_t{};
    info->id = isInput ? 0 : 1;
    std::strcpy(info->name, isInput ? "in" : "out");
    info->flags = CLAP_AUDIO_PORT_IS_MAIN | CLAP_AUDIO_PORT_SUPPORTS_64BITS;
    info->channel_count = 2;
    info->port_type = CLAP_PORT_STEREO;
    info->in_place_pair = CLAP_INVALID_ID;
    return true;
}
const clap_plugin_audio_ports_t kPorts{portCount, portInfo};

clap_process_status CLAP_ABI process(const clap_plugin_t*, const clap_process_t* data) {
    if (++blocks > 1 && refuses("process")) return CLAP_PROCESS_ERROR;
    if (data->audio_inputs_count < 1 || data->audio_outputs_count < 1) return CLAP_PROCESS_CONTINUE;
    const clap_audio_buffer_t& in = data->audio_inputs[0];
    const clap_audio_buffer_t& out = data->audio_outputs[0];
    for (std::uint32_t c = 0; c < in.channel_count && c < out.channel_count; ++c) {
        if (out.data64 != nullptr) {
            std::memmove(out.data64[c], in.data64[c], data->frames_count * sizeof(double));
        } else {
            std::memmove(out.data32[c], in.data32[c], data->frames_count * sizeof(float));
        }
    }
    return CLAP_PROCESS_CONTINUE;
}

const clap_plugin_t kPlugin{
    &kDescriptor,
    nullptr,
    [](const clap_plugin_t*) { return true; },
    [](const clap_plugin_t*) {},
    [](const clap_plugin_t*, double, std::uint32_t, std::uint32_t) { return !refuses("activate"); },
    [](const clap_plugin_t*) {},
    [](const clap_plugin_t*) { return !refuses("start_processing"); },
    [](const clap_plugin_t*) {},
    [](const clap_plugin_t*) {},
    process,
    [](const clap_plugin_t*, const char* id) -> const void* {
        return std::strcmp(id, CLAP_EXT_AUDIO_PORTS) == 0 ? &kPorts : nullptr;
    },
    [](const clap_plugin_t*) {},
};

const clap_plugin_factory_t kFactory{
    [](const clap_plugin_factory_t*) -> std::uint32_t { return 1; },
    [](const clap_plugin_factory_t*, std::uint32_t index) { return index == 0 ? &kDescriptor : nullptr; },
    [](const clap_plugin_factory_t*, const clap_host_t*, const char* id) -> const clap_plugin_t* {
        blocks = 0;
        return std::strcmp(id, kId) == 0 ? &kPlugin : nullptr;
    },
};

}  // namespace

extern "C" CLAP_EXPORT const clap_plugin_entry_t clap_entry{
    CLAP_VERSION_INIT, [](const char*) { return true; }, [] {},
    [](const char* id) -> const void* { return std::strcmp(id, CLAP_PLUGIN_FACTORY_ID) == 0 ? &kFactory : nullptr; }};
