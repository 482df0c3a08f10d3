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

constexpr const char* kPresetClass = "http://lv2plug.in/ns/ext/presets#Preset";
constexpr const char* kPresetValue = "http://lv2plug.in/ns/ext/presets#value";
constexpr const char* kLabel = "http://www.w3.org/2000/01/rdf-schema#label";

}  // namespace

// Returns text copies, so the result holds no lilv node. The handles made here are freed on
// return, while world_ is still alive, as the nodes made in a world must be.
std::vector<Lv2Effect::Preset> Lv2Effect::presets() const {
    const Node presetClass(lilv_new_uri(world_, kPresetClass));
    const Node label(lilv_new_uri(world_, kLabel));
    const Nodes related(lilv_plugin_get_related(plugin_, presetClass.get()));
    std::vector<Preset> found;
    LILV_FOREACH(nodes, it, related.get()) {
        const LilvNode* preset = lilv_nodes_get(related.get(), it);
        // The plug-in's own description may only name the preset and point to another file for the
        // rest. Loading that file first lets the label be found below, and it also brings in the
        // port values applyPreset reads later from the same world.
        lilv_world_load_resource(world_, preset);
        // lilv_world_get hands over a new node, hence the owning handle, while preset is borrowed
        // from related. A preset without a label gives a null node and is kept with the label "",
        // still reachable by its URI.
        const Node name(lilv_world_get(world_, preset, label.get(), nullptr));
        found.push_back({nodeText(name.get()), nodeText(preset)});
    }
    // lilv hands them over in an order that follows where its nodes lie in
    // memory; sorted, they list the same on every run.
    std::sort(found.begin(), found.end(),
              [](const Preset& a, const Preset& b) { return a.label != b.label ? a.label < b.label : a.uri < b.uri; });
    return found;
}

// The result refers to an element of all, so the caller must keep that vector alive and unchanged
// while using it.
const Lv2Effect::Preset& Lv2Effect::findPreset(const std::vector<Preset>& all, const std::string& labelOrUri) const {
    for (const Preset& preset : all)
        if (preset.uri == labelOrUri) return preset;
    // A user's preset may share a factory preset's label in another case:
    // the label as written wins, and two left to choose from are refused.
    const auto matching = [&all](auto same) {
        std::vector<const Preset*> found;
        for (const Preset& preset : all)
            if (same(preset.label)) found.push_back(&preset);
        return found;
    };
    // The order of the two lists is the precedence, and the first that isn't empty decides. With
    // presets "Warm" and "warm", asking for "warm" finds one as written and takes it; "WARM" finds
    // none as written, then both in any case, and is refused. Two presets both labelled "Warm" are
    // refused at the first list.
    for (const std::vector<const Preset*>& found :
         {matching([&labelOrUri](const std::string& label) { return label == labelOrUri; }),
          matching([&labelOrUri](const std::string& label) { return sameParameterName(label, labelOrUri); })}) {
        if (found.size() == 1) return *found.front();
        if (found.empty()) continue;
        std::string candidates;
        for (const Preset* preset : found)
            candidates.append(candidates.empty() ? "" : ", ").append(preset->label + " <" + preset->uri + ">");
        fail("LV2 preset '" + labelOrUri + "' is ambiguous: " + candidates + "; give the URI");
    }
    std::string labels;
    for (const Preset& preset : all) labels.append(labels.empty() ? "" : ", ").append(preset.label);
    fail("LV2 plug-in has no preset '" + labelOrUri + "' (its presets: " +
         (labels.empty() ? std::string("none") : labels) + ")");
}

// Values are checked and stored entry by entry, so when one entry is refused, those read before it
// are already set.
void Lv2Effect::applyPreset(const std::string& labelOrUri) {
    // Calling presets() also loads the data of each related preset into the world; without it the
    // lookups below could find no ports. The vector is kept in a local because chosen refers into
    // it.
    const std::vector<Preset> all = presets();
    const Preset& chosen = findPreset(all, labelOrUri);
    const Node preset(lilv_new_uri(world_, chosen.uri.c_str()));
    const Node port(lilv_new_uri(world_, LV2_CORE__port));
    const Node symbol(lilv_new_uri(world_, LV2_CORE__symbol));
    const Node value(lilv_new_uri(world_, kPresetValue));
    // The null object is a wildcard: this asks for whatever the preset links to by the port
    // property, one node for each entry.
    const Nodes ports(lilv_world_find_nodes(world_, preset.get(), port.get(), nullptr));
    const std::string about = "LV2 preset <" + chosen.uri + "> sets ";
    LILV_FOREACH(nodes, it, ports.get()) {
        const LilvNode* entry = lilv_nodes_get(ports.get(), it);
        const Node name(lilv_world_get(world_, entry, symbol.get(), nullptr));
        const Node number(lilv_world_get(world_, entry, value.get(), nullptr));
        // An entry lacking a symbol or a value, or whose value isn't numeric, is passed over
        // without an error. Integers count as numbers: a value written as 1 is read as 1.0 below.
        if (!name || !number || (!lilv_node_is_float(number.get()) && !lilv_node_is_int(number.get()))) continue;
        const float setting = lilv_node_as_float(number.get());
        const std::string portSymbol = nodeText(name.get());
        const auto target = std::find_if(ports_.begin(), ports_.end(),
                                         [&portSymbol](const Port& candidate) { return candidate.symbol == portSymbol; });
        // Hosts save what output ports (meters) showed too; nothing reads it back.
        if (target != ports_.end() && target->kind == PortKind::ControlOut) continue;
        // The test against end() must come first, since target can't be dereferenced there. Audio
        // and unconnected ports are refused like unknown symbols.
        if (target == ports_.end() || target->kind != PortKind::ControlIn)
            fail(about + "no control input port '" + portSymbol + "'");
        // Tested ahead of the range, as an infinite value could pass on a port without limits.
        if (!std::isfinite(setting))
            fail(about + "port '" + portSymbol + "' to a non-finite value");
        // The position in ports_ serves as the parameter index and as the place in values_, which
        // has one element per port.
        const auto index = static_cast<std::int32_t>(target - ports_.begin());
        const ParameterRange range = parameterRange(index);
        // Both ends are included and nothing is clamped: for a port taking 0 to 1, a setting of 1
        // is kept and 1.5 is refused.
        if (!(setting >= range.lowest && setting <= range.highest)) {
            fail(about + "port '" + portSymbol + "' to " + numberText(setting) +
                 ": out of range: the port takes " + numberText(range.lowest) +
                 " to " + numberText(range.highest));
        }
        values_[static_cast<std::size_t>(index)] = setting;
    }
}

}  // namespace render
