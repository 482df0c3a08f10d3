// --list for an LV2 plug-in: what its description tells a host, through
// lilv: identity, class, bundle, features, presets and ports.
#include <cmath>

#include "plugins/lv2/lv2_effect.h"
#include "plugins/lv2/lv2_nodes.h"

namespace render {
namespace {

// The RDF property that ties the plug-in to its classes.
constexpr const char* kType = "http://www.w3.org/1999/02/22-rdf-syntax-ns#type";

// The plug-in's LV2 classes (its lv2: types other than lv2:Plugin) by name:
// their labels are in the LV2 core bundle, which a lone bundle does not load.
std::string classes(LilvWorld* world, const LilvPlugin* plugin) {
    const Node type(lilv_new_uri(world, kType));
    const Nodes types(lilv_plugin_get_value(plugin, type.get()));
    std::string names;
    LILV_FOREACH(nodes, it, types.get()) {
        const std::string name = nodeText(lilv_nodes_get(types.get(), it));
        // rfind() from position 0 tests only the start of the text. The LV2 core prefix followed
        // by DelayPlugin gives "DelayPlugin"; types from other vocabularies are dropped.
        if (name.rfind(LV2_CORE_PREFIX, 0) == 0 && name != LV2_CORE__Plugin)
            names.append(names.empty() ? "" : ", ").append(name.substr(std::string(LV2_CORE_PREFIX).size()));
    }
    return names.empty() ? "none" : names;
}

// The file a file URI names, or the URI itself.
std::string fileOf(const LilvNode* uri) {
    // Gives null for a URI that names no local file, and otherwise a string the caller frees,
    // hence the copy into result before lilv_free().
    char* path = lilv_file_uri_parse(lilv_node_as_uri(uri), nullptr);
    const std::string result = path != nullptr ? path : nodeText(uri);
    lilv_free(path);
    return result;
}

}  // namespace

// Needs no instance: it reads the description and the arrays readPorts() filled, so it works
// before prepare(). Calling presets() does load the preset files into the world.
Listing Lv2Effect::listing() {
    Listing listing;
    listing.field("Format", "LV2");
    listing.field("URI", nodeText(lilv_plugin_get_uri(plugin_)));
    listing.field("Name", effectName());
    // lilv hands this node over, so a temporary Node frees it once the text is copied. The URIs of
    // the plug-in, bundle and library stay lilv's and are passed bare.
    listing.field("Author", nodeText(Node(lilv_plugin_get_author_name(plugin_))));
    listing.field("Class", classes(world_, plugin_));
    listing.field("Bundle", fileOf(lilv_plugin_get_bundle_uri(plugin_)));
    listing.field("Library", fileOf(lilv_plugin_get_library_uri(plugin_)));
    listing.field("Audio", std::to_string(audioInputs_.size()) + " inputs, " + std::to_string(audioOutputs_.size()) +
                               " outputs, latency " +
                               (lilv_plugin_has_latency(plugin_)
                                    ? "reported on port " + std::to_string(lilv_plugin_get_latency_port_index(plugin_))
                                    : std::string("none")));
    // The temporary Nodes live to the end of the whole statement, long enough for nodeList() to
    // copy their texts.
    listing.field("Features", "required " + nodeList(Nodes(lilv_plugin_get_required_features(plugin_)).get()) +
                                  "; optional " + nodeList(Nodes(lilv_plugin_get_optional_features(plugin_)).get()));
    listing.field("Extensions", nodeList(Nodes(lilv_plugin_get_extension_data(plugin_)).get()));

    // A single width for two columns: the URI comes last and is not padded.
    ListingTable presetTable{"Presets", true, {24}, {}, {}};
    for (const Preset& preset : presets()) presetTable.rows.push_back({preset.label, preset.uri});
    listing.tables.push_back(std::move(presetTable));

    // Indexed by PortKind, so the order must follow that enum; "other" stands for Unconnected.
    static const char* const kKinds[] = {"audio in", "audio out", "control in", "control out", "other"};
    ListingTable portTable{"Ports",
                           true,
                           {4, 12, 12, 13, 10, 10, 10},
                           {"#", "symbol", "name", "kind", "value", "default", "min", "max"},
                           {}};
    for (std::size_t index = 0; index < ports_.size(); ++index) {
        const Port& port = ports_[index];
        const bool control = port.kind == PortKind::ControlIn || port.kind == PortKind::ControlOut;
        // Audio and other ports get blank cells, while a control without a default shows "-",
        // because numberText() is given NaN.
        const auto number = [control](double value) { return control ? numberText(value) : std::string(); };
        // The value column shows values_ as it stands, so a preset or parameter applied earlier is
        // visible beside the default.
        portTable.rows.push_back({std::to_string(index), port.symbol, port.name, kKinds[static_cast<int>(port.kind)],
                                  number(values_[index]), number(port.fallback), number(port.minimum),
                                  number(port.maximum)});
    }
    listing.tables.push_back(std::move(portTable));
    return listing;
}

}  // namespace render
