// The processing call: the block's value events, then the audio of the main
// ports. A call the host makes out of order or with buffers that do not
// match the ports answers an error and touches nothing.
#include "parameter_table.h"
#include "plugin_layout.h"
#include "stereo_channels.h"
#include "tone_plugin.h"

namespace tonnerell3::clap_shell {

namespace {

// Both channel pointers of a port in the width Sample, or null.
template <typename Sample>
Sample* const* stereoChannels(const clap_audio_buffer_t& port) noexcept {
    return core::stereoChannels<Sample>(port.data32, port.data64, port.channel_count);
}

const clap_event_param_value_t* valueEvent(const clap_event_header_t* header) noexcept {
    if (header == nullptr || header->space_id != CLAP_CORE_EVENT_SPACE_ID || header->type != CLAP_EVENT_PARAM_VALUE ||
        header->size < sizeof(clap_event_param_value_t))
        return nullptr;
    return reinterpret_cast<const clap_event_param_value_t*>(header);
}

}  // namespace

// Every value event is stored as it comes, so the last one of a parameter
// holds; gestures, other events and unknown ids change nothing.
void TonePlugin::takeEvents(const clap_input_events_t* events) noexcept {
    if (events == nullptr || events->size == nullptr || events->get == nullptr) return;
    const std::uint32_t count = events->size(events);
    for (std::uint32_t i = 0; i < count; ++i) {
        const clap_event_param_value_t* event = valueEvent(events->get(events, i));
        if (event == nullptr || !core::isParameterIndex(event->param_id)) continue;
        effect.parameters().storeFromHost(std::int32_t(event->param_id), event->value,
                                          core::ValueSource::kNormalizedValue);
    }
}

// The values are read once for the whole block, as in every format: an event
// anywhere in the block takes effect from its start.
template <typename Sample>
void TonePlugin::processAudio(Sample* const* in, Sample* const* out, std::uint32_t frames) noexcept {
    effect.process(effect.parameters().snapshot(), static_cast<double>(sampleRate), in, out, std::int32_t(frames));
}

clap_process_status TonePlugin::process(const clap_plugin_t* plugin, const clap_process_t* data) {
    TonePlugin& self = of(plugin);
    // Acquire: the rate and the largest block activate stored before it set active.
    if (data == nullptr || !self.active.load(std::memory_order_acquire) ||
        !self.processing.load(std::memory_order_acquire) || data->frames_count > self.maxFrames)
        return CLAP_PROCESS_ERROR;
    if (data->frames_count == 0) {
        self.takeEvents(data->in_events);
        return CLAP_PROCESS_CONTINUE;
    }
    if (data->audio_inputs_count < kPortCount || data->audio_outputs_count < kPortCount ||
        data->audio_inputs == nullptr || data->audio_outputs == nullptr)
        return CLAP_PROCESS_ERROR;
    const clap_audio_buffer_t& input = data->audio_inputs[0];
    clap_audio_buffer_t& output = data->audio_outputs[0];
    // 64-bit when the host gives both ports in that width.
    double* const* in64 = stereoChannels<double>(input);
    double* const* out64 = stereoChannels<double>(output);
    float* const* in32 = stereoChannels<float>(input);
    float* const* out32 = stereoChannels<float>(output);
    const bool wide = in64 != nullptr && out64 != nullptr;
    if (!wide && (in32 == nullptr || out32 == nullptr)) return CLAP_PROCESS_ERROR;
    self.takeEvents(data->in_events);
    output.constant_mask = 0;
    if (wide)
        self.processAudio<double>(in64, out64, data->frames_count);
    else
        self.processAudio<float>(in32, out32, data->frames_count);
    return CLAP_PROCESS_CONTINUE;
}

}  // namespace tonnerell3::clap_shell
