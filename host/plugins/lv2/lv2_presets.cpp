// The presets an LV2 plug-in's description relates to it (pset:Preset),
// found and applied through lilv: a preset is a set of control port values
// by port symbol.
#include <algorithm>
#include <cmath>

#include "cli/errors.h"
#include "plugins/lv2/lv2_effect.h"
#include "plugins/lv2/lv2_nodes.h"
#include "plugins/parameter_names.h"

namespace render {
namespace {

// The class that marks a related resource as a preset.
constexpr const char* kPresetClass = "http://lv2plug.in/ns/ext/presets#Preset";
// The property holding a port's value within a preset.
constexpr const char* kPresetValue = "http://lv2plug.in/ns/ext/presets#value";
constexpr const char* kLabel = "http://www.w3.org/2000/01/rdf-schema#label";

}  // namespace

// Loads each related preset into the world as it goes, so the values applyPreset() looks up
// afterwards are there.
std::vector<Lv2Effect::Preset> Lv2Effect::presets() const {
    const Node presetClass(lilv_new_uri(world_, kPresetClass));
    const Node label(lilv_new_uri(world_, kLabel));
    const Nodes related(lilv_plugin_get_related(plugin_, presetClass.get()));
    std::vector<Preset> found;
    LILV_FOREACH(nodes, it, related.get()) {
        const LilvNode* preset = lilv_nodes_get(related.get(), it);
        // A bundle's manifest often just points to the preset's own file; without this load, a
        // label or port values kept there would be missing.
        lilv_world_load_resource(world_, preset);
        // Null when the preset has no label; its label is then "" and it can still be chosen by
        // URI.
        const Node name(lilv_world_get(world_, preset, label.get(), nullptr));
        found.push_back({nodeText(name.get()), nodeText(preset)});
    }
    // lilv hands them over in an order that follows where its nodes lie in
    // memory; sorted, they list the same on every run.
    std::sort(found.begin(), found.end(),
              [](const Preset& a, const Preset& b) { return a.label != b.label ? a.label < b.label : a.uri < b.uri; });
    return found;
}

void Lv2Effect::applyPreset(const std::string& labelOrUri) {
    const std::vector<Preset> all = presets();
    // The first match in sorted order wins: of two presets with the same label, the one with the
    // lower URI is taken, and the other needs its URI. A URI must match exactly, while labels are
    // compared by sameParameterName().
    const auto chosen = std::find_if(all.begin(), all.end(), [&labelOrUri](const Preset& preset) {
        return preset.uri == labelOrUri || sameParameterName(preset.label, labelOrUri);
    });
    if (chosen == all.end()) {
        std::string labels;
        for (const Preset& preset : all) labels.append(labels.empty() ? "" : ", ").append(preset.label);
        throw RuntimeError(aboutFile(path_, "LV2 plug-in has no preset '" + labelOrUri + "' (its presets: " +
                                                (labels.empty() ? std::string("none") : labels) + ")"));
    }
    const Node preset(lilv_new_uri(world_, chosen->uri.c_str()));
    const Node port(lilv_new_uri(world_, LV2_CORE__port));
    const Node symbol(lilv_new_uri(world_, LV2_CORE__symbol));
    const Node value(lilv_new_uri(world_, kPresetValue));
    // Each node found is one port entry of the preset, carrying a symbol and a value.
    const Nodes ports(lilv_world_find_nodes(world_, preset.get(), port.get(), nullptr));
    LILV_FOREACH(nodes, it, ports.get()) {
        const LilvNode* entry = lilv_nodes_get(ports.get(), it);
        const Node name(lilv_world_get(world_, entry, symbol.get(), nullptr));
        const Node number(lilv_world_get(world_, entry, value.get(), nullptr));
        // An entry lacking a symbol or a numeric value is passed over without an error. Integers
        // are accepted, and lilv_node_as_float() converts them: 3 becomes 3.0.
        if (!name || !number || (!lilv_node_is_float(number.get()) && !lilv_node_is_int(number.get()))) continue;
        const float setting = lilv_node_as_float(number.get());
        // Only control inputs qualify, so a preset naming an output or audio port fails as if the
        // port did not exist.
        const auto target = std::find_if(ports_.begin(), ports_.end(), [&name](const Port& candidate) {
            return candidate.kind == PortKind::ControlIn && candidate.symbol == nodeText(name.get());
        });
        // Checked before the value is stored, so neither NaN nor infinity reaches the plug-in from
        // a preset.
        if (target == ports_.end() || !std::isfinite(setting)) {
            throw RuntimeError(aboutFile(path_, "LV2 preset <" + chosen->uri + "> sets " +
                                                    (target == ports_.end() ? "no control input port '" : "port '") +
                                                    nodeText(name.get()) + "'" +
                                                    (target == ports_.end() ? "" : " to a non-finite value")));
        }
        // The distance from the start of ports_ is the port index, which values_ shares. Ports the
        // preset does not name keep their present value, and a later setParameter() overrides what
        // is set here.
        values_[static_cast<std::size_t>(target - ports_.begin())] = setting;
    }
}

}  // namespace render
