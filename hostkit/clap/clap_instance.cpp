/*
 * Drives one CLAP plug-in through its life: create, activate, startProcessing, process, and the
 * same steps back down to destroy. Two flags record whether the plug-in is active and processing,
 * so the methods that undo a step call the plug-in only if that step succeeded. Apart from
 * destroy, the methods do not test plugin for null, so create must have succeeded first.
 */
#include "clap_instance.h"

#include <type_traits>

namespace hostkit {

bool ClapInstance::create(const clap_plugin_factory_t& factory, const char* id, const clap_host_t* host,
                          std::string& error) {
    plugin = factory.create_plugin(&factory, host, id);
    if (plugin == nullptr) {
        error = std::string("CLAP factory did not create the plug-in ") + (id != nullptr ? id : "");
        return false;
    }
    if (!plugin->init(plugin)) {
        error = "CLAP plug-in did not initialise";
        // CLAP requires a plug-in whose init failed to be destroyed; this also sets plugin back to
        // null.
        destroy();
        return false;
    }
    // CLAP allows extension queries only after init. A plug-in returns null for an extension it
    // lacks, so these pointers may be null.
    const auto extension = [this](const char* name) { return plugin->get_extension(plugin, name); };
    ports = static_cast<const clap_plugin_audio_ports_t*>(extension(CLAP_EXT_AUDIO_PORTS));
    params = static_cast<const clap_plugin_params_t*>(extension(CLAP_EXT_PARAMS));
    stateExtension = static_cast<const clap_plugin_state_t*>(extension(CLAP_EXT_STATE));
    latency = static_cast<const clap_plugin_latency_t*>(extension(CLAP_EXT_LATENCY));
    return true;
}

bool ClapInstance::activate(double sampleRate, std::uint32_t minFrames, std::uint32_t maxFrames) {
    active_ = plugin->activate(plugin, sampleRate, minFrames, maxFrames);
    return active_;
}

void ClapInstance::deactivate() {
    // CLAP expects processing to have stopped before a plug-in is deactivated.
    stopProcessing();
    if (active_) plugin->deactivate(plugin);
    active_ = false;
}

bool ClapInstance::startProcessing() {
    processing_ = plugin->start_processing(plugin);
    return processing_;
}

void ClapInstance::stopProcessing() {
    if (processing_) plugin->stop_processing(plugin);
    processing_ = false;
}

template <typename Sample>
clap_process_status ClapInstance::process(Sample* const* inputs, std::uint32_t inputChannels, Sample* const* outputs,
                                          std::uint32_t outputChannels, std::uint32_t frames,
                                          const clap_input_events_t& events, const clap_output_events_t& outEvents) {
    // The buffers and the process data live on the stack and are valid for this one call only.
    clap_audio_buffer_t in{};
    clap_audio_buffer_t out{};
    in.channel_count = inputChannels;
    out.channel_count = outputChannels;
    // Only the pointer of the matching sample type is set; the other stays null from the
    // initialisation.
    if constexpr (std::is_same_v<Sample, float>) {
        in.data32 = const_cast<float**>(inputs);
        out.data32 = const_cast<float**>(outputs);
    } else {
        in.data64 = const_cast<double**>(inputs);
        out.data64 = const_cast<double**>(outputs);
    }
    clap_process_t data{};
    // In CLAP, -1 means that no steady sample counter is available.
    data.steady_time = -1;
    data.frames_count = frames;
    data.audio_inputs = &in;
    data.audio_outputs = &out;
    // A side with zero channels is passed as no port at all, not as a port with zero channels.
    data.audio_inputs_count = inputChannels > 0 ? 1 : 0;
    data.audio_outputs_count = outputChannels > 0 ? 1 : 0;
    data.in_events = &events;
    data.out_events = &outEvents;
    return plugin->process(plugin, &data);
}

// The template body is in this source file, so other sources can link only against the two sample
// types instantiated here.
template clap_process_status ClapInstance::process<float>(float* const*, std::uint32_t, float* const*, std::uint32_t,
                                                          std::uint32_t, const clap_input_events_t&,
                                                          const clap_output_events_t&);
template clap_process_status ClapInstance::process<double>(double* const*, std::uint32_t, double* const*,
                                                           std::uint32_t, std::uint32_t, const clap_input_events_t&,
                                                           const clap_output_events_t&);

bool ClapInstance::saveState(ClapOutputStream& stream) const {
    // A plug-in without the state extension gives false, the same result as a failed save.
    return stateExtension != nullptr && stateExtension->save(plugin, &stream.stream);
}

bool ClapInstance::loadState(ClapInputStream& stream) const {
    return stateExtension != nullptr && stateExtension->load(plugin, &stream.stream);
}

void ClapInstance::destroy() {
    // Makes a second call harmless, as plugin is null after the first.
    if (plugin == nullptr) return;
    deactivate();
    plugin->destroy(plugin);
    plugin = nullptr;
    // The extension tables belong to the plug-in, so their pointers must not be used once it is
    // gone.
    ports = nullptr;
    params = nullptr;
    stateExtension = nullptr;
    latency = nullptr;
}

}  // namespace hostkit
