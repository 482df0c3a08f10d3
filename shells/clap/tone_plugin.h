// The CLAP face of the effect: one plug-in instance, with its clap_plugin
// record and its extensions (audio-ports, params, state, latency), mapping
// each call onto the format-neutral core.
#pragma once

#include <atomic>
#include <cstdint>

#include <clap/ext/audio-ports.h>
#include <clap/ext/latency.h>
#include <clap/ext/params.h>
#include <clap/ext/state.h>
#include <clap/plugin.h>

#include "tone_effect.h"

namespace tonnerell3::clap_shell {

class TonePlugin {
public:
    // A new instance, or null when memory runs out. Seeds the noise from
    // rand like every new instance. Any thread; never throws.
    static TonePlugin* create() noexcept;

    // The record handed to the host; plugin_data leads back here.
    const clap_plugin_t* record() const noexcept { return &plugin; }

private:
    TonePlugin() noexcept;
    static TonePlugin& of(const clap_plugin_t* plugin) noexcept;

    // clap_plugin. Main thread, except start_processing, stop_processing,
    // reset and process (audio thread) and get_extension (any thread).
    static bool CLAP_ABI init(const clap_plugin_t* plugin);
    static void CLAP_ABI destroy(const clap_plugin_t* plugin);
    static bool CLAP_ABI activate(const clap_plugin_t* plugin, double sampleRate, std::uint32_t minFrames,
                                  std::uint32_t maxFrames);
    static void CLAP_ABI deactivate(const clap_plugin_t* plugin);
    static bool CLAP_ABI startProcessing(const clap_plugin_t* plugin);
    static void CLAP_ABI stopProcessing(const clap_plugin_t* plugin);
    static void CLAP_ABI reset(const clap_plugin_t* plugin);
    // Audio thread; allocates, locks, throws and logs nothing.
    static clap_process_status CLAP_ABI process(const clap_plugin_t* plugin, const clap_process_t* data);
    static const void* CLAP_ABI extension(const clap_plugin_t* plugin, const char* id);
    static void CLAP_ABI onMainThread(const clap_plugin_t* plugin);

    // audio-ports. Main thread.
    static std::uint32_t CLAP_ABI portCount(const clap_plugin_t* plugin, bool isInput);
    static bool CLAP_ABI portInfo(const clap_plugin_t* plugin, std::uint32_t index, bool isInput,
                                  clap_audio_port_info_t* info);

    // params. Main thread, except flush (audio thread while active, never
    // during process); the values are the core's lock-free values.
    static std::uint32_t CLAP_ABI parameterCount(const clap_plugin_t* plugin);
    static bool CLAP_ABI parameterInfo(const clap_plugin_t* plugin, std::uint32_t index, clap_param_info_t* info);
    static bool CLAP_ABI parameterValue(const clap_plugin_t* plugin, clap_id id, double* value);
    static bool CLAP_ABI valueToText(const clap_plugin_t* plugin, clap_id id, double value, char* display,
                                     std::uint32_t size);
    static bool CLAP_ABI textToValue(const clap_plugin_t* plugin, clap_id id, const char* display, double* value);
    static void CLAP_ABI flush(const clap_plugin_t* plugin, const clap_input_events_t* in,
                               const clap_output_events_t* out);

    // state: exactly the 12-byte settings chunk. Main thread.
    static bool CLAP_ABI saveState(const clap_plugin_t* plugin, const clap_ostream_t* stream);
    static bool CLAP_ABI loadState(const clap_plugin_t* plugin, const clap_istream_t* stream);

    // latency. Main thread.
    static std::uint32_t CLAP_ABI latency(const clap_plugin_t* plugin);

    template <typename Sample>
    void processAudio(Sample* const* in, Sample* const* out, std::uint32_t frames) noexcept;
    void takeEvents(const clap_input_events_t* events) noexcept;

    static const clap_plugin_audio_ports_t kAudioPorts;
    static const clap_plugin_params_t kParams;
    static const clap_plugin_state_t kState;
    static const clap_plugin_latency_t kLatency;

    clap_plugin_t plugin;
    core::ToneEffect effect;
    // Set by activate; the rate as the core keeps it (core::acceptedRate).
    float sampleRate = 44100.0f;
    std::uint32_t maxFrames = 0;
    std::atomic<bool> active{false};
    std::atomic<bool> processing{false};
};

}  // namespace tonnerell3::clap_shell
