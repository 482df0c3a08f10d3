// The params extension: the three parameters of the core's table, with the
// plain value being the VST 2.4 value.
#include <algorithm>
#include <cstring>

#include "parameter_table.h"
#include "tone_plugin.h"
#include "value_text.h"

namespace tonnerell3::clap_shell {

std::uint32_t TonePlugin::parameterCount(const clap_plugin_t* /*plugin*/) { return core::kNumParameters; }

bool TonePlugin::parameterInfo(const clap_plugin_t* /*plugin*/, std::uint32_t index, clap_param_info_t* info) {
    if (!core::isParameterIndex(index) || info == nullptr) return false;
    const core::ParameterInfo& row = core::kParameters[index];
    std::memset(info, 0, sizeof *info);
    info->id = clap_id(row.index);
    info->flags = CLAP_PARAM_IS_AUTOMATABLE;
    info->cookie = nullptr;
    std::strcpy(info->name, row.name);
    info->min_value = double(row.minValue);
    info->max_value = double(row.maxValue);
    info->default_value = double(row.defaultValue);
    return true;
}

bool TonePlugin::parameterValue(const clap_plugin_t* plugin, clap_id id, double* value) {
    if (!core::isParameterIndex(id) || value == nullptr) return false;
    *value = double(of(plugin).effect.parameters().get(std::int32_t(id)));
    return true;
}

// The text of the value as the stored 32-bit float would show it, cut to
// fit size bytes with its zero.
bool TonePlugin::valueToText(const clap_plugin_t* /*plugin*/, clap_id id, double value, char* display,
                             std::uint32_t size) {
    if (!core::isParameterIndex(id) || display == nullptr || size == 0) return false;
    const core::DisplayText text = core::displayText(static_cast<float>(value));
    const std::size_t length = std::min<std::size_t>(std::strlen(text.data()), size - 1);
    std::memcpy(display, text.data(), length);
    display[length] = '\0';
    return true;
}

bool TonePlugin::textToValue(const clap_plugin_t* /*plugin*/, clap_id id, const char* display, double* value) {
    if (!core::isParameterIndex(id) || value == nullptr) return false;
    return core::parseValueText(std::int32_t(id), display, *value);
}

// Value events outside processing: stored at once, used from the next block.
void TonePlugin::flush(const clap_plugin_t* plugin, const clap_input_events_t* in,
                       const clap_output_events_t* /*out*/) {
    of(plugin).takeEvents(in);
}

}  // namespace tonnerell3::clap_shell
