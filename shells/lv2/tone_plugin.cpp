#include "tone_plugin.h"

#include <algorithm>
#include <limits>

#include "port_layout.h"
#include "sample_rate.h"
#include "tone_settings.h"

namespace tonnerell3::lv2_shell {

TonePlugin::TonePlugin(double sampleRate) noexcept : effect(), sampleRate(core::keptRate(sampleRate)) {}

void TonePlugin::connect(std::uint32_t port, void* data) noexcept {
    if (port < kFirstAudioPort) {
        controls[port] = static_cast<const float*>(data);
        return;
    }
    switch (port) {
        case kInputLeft:
        case kInputRight:
            inputs[port - kInputLeft] = static_cast<const float*>(data);
            break;
        case kOutputLeft:
        case kOutputRight:
            outputs[port - kOutputLeft] = static_cast<float*>(data);
            break;
        default:
            break;
    }
}

// LV2 asks activate to reset all state that depends on the instance's
// history. The noise states are part of it: they go back to the seeds drawn
// at instantiation rather than being drawn again, so every activation renders
// the same output for the same input and activate never calls rand.
void TonePlugin::activate() noexcept { effect.reset(); }

dsp::ToneSettings TonePlugin::currentSettings() const noexcept {
    core::TableValues values{};
    for (const core::ParameterInfo& row : core::kParameters) {
        const float* port = controls[row.index];
        // The port's memory is the host's: a value that is not finite is
        // used as the default for this run and never written back.
        values[row.index] =
            port != nullptr ? core::acceptedValue(row.index, *port, core::ValueSource::kPlainValue) : row.defaultValue;
    }
    return core::toneSettings(values);
}

void TonePlugin::run(std::uint32_t frames) noexcept {
    if (frames == 0 || std::find(inputs.begin(), inputs.end(), nullptr) != inputs.end() ||
        std::find(outputs.begin(), outputs.end(), nullptr) != outputs.end())
        return;
    const dsp::ToneSettings settings = currentSettings();
    const double rate = static_cast<double>(sampleRate);
    // The core counts frames in 32-bit signed integers.
    constexpr std::uint32_t kLargestCall = std::numeric_limits<std::int32_t>::max();
    for (std::uint32_t done = 0; done < frames;) {
        const std::uint32_t count = std::min(frames - done, kLargestCall);
        const float* in[2] = {inputs[0] + done, inputs[1] + done};
        float* out[2] = {outputs[0] + done, outputs[1] + done};
        effect.process(settings, rate, in, out, static_cast<std::int32_t>(count));
        done += count;
    }
}

}  // namespace tonnerell3::lv2_shell
