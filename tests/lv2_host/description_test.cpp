// What a host reads from the bundle before it loads any code: the plug-in's
// identity, its ports and its presets, as lilv reads the built bundle, and
// the checks of the Turtle that sord_validate does not make.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "lv2_world.h"

namespace lv2host {
namespace {

// Copies the node's string, so the result outlives a temporary Node passed in through get(). A
// null node becomes "(none)", which lets failure messages print absent values and makes
// comparisons with a real value fail instead of crash.
std::string text(const LilvNode* node) { return node != nullptr ? lilv_node_as_string(node) : "(none)"; }

// The local path of a file: URI.
std::string pathOf(const LilvNode* fileUri) {
    // lilv allocates the parsed path and the caller must release it with lilv_free, hence the copy
    // into result first. A URI that is not a local file gives null and ends up as an empty string.
    char* path = lilv_file_uri_parse(lilv_node_as_uri(fileUri), nullptr);
    std::string result = path != nullptr ? path : "";
    lilv_free(path);
    return result;
}

// Reports a missing plug-in but still returns null, because a gtest ASSERT cannot be used in a
// function that returns a value. Callers therefore check the pointer again before they use it.
// World::get() comes first and aborts when LV2_PATH is unset, so getenv in the message is not
// null.
const LilvPlugin* pluginUnderTest() {
    const LilvPlugin* plugin = World::get().plugin();
    EXPECT_NE(plugin, nullptr) << "no bundle in LV2_PATH (" << std::getenv("LV2_PATH") << ") describes "
                               << kPluginUri;
    return plugin;
}

// Integers count too, since Turtle may write a bound as 0 or 1 instead of 0.0 or 1.0;
// lilv_node_as_float converts both kinds.
bool isNumber(const LilvNode* node) { return node != nullptr && (lilv_node_is_float(node) || lilv_node_is_int(node)); }

TEST(Lv2Description, TheOnlyPluginInLv2PathIsTonnerell3FromTheBuildTree) {
    World& world = World::get();
    ASSERT_EQ(lilv_plugins_size(world.plugins()), 1u);
    const LilvPlugin* plugin = pluginUnderTest();
    ASSERT_NE(plugin, nullptr);
    const std::string bundle = pathOf(lilv_plugin_get_bundle_uri(plugin));
    // rfind with position 0 can only match at the very start, so this is a prefix test. The whole
    // value of LV2_PATH has to be the prefix, which means it must name one folder, not a list.
    EXPECT_EQ(bundle.rfind(std::getenv("LV2_PATH"), 0), 0u) << bundle;
    EXPECT_NE(bundle.find("/Tonnerell3.lv2/"), std::string::npos) << bundle;
    EXPECT_TRUE(lilv_plugin_verify(plugin));
}

TEST(Lv2Description, IdentityClassAndVersion) {
    World& world = World::get();
    const LilvPlugin* plugin = pluginUnderTest();
    ASSERT_NE(plugin, nullptr);
    // The name and author nodes belong to the caller and are wrapped in Node to be freed; the URI
    // node below stays owned by the plug-in and must not be.
    EXPECT_EQ(text(Node(lilv_plugin_get_name(plugin)).get()), "Tonnerell3");
    EXPECT_EQ(text(Node(lilv_plugin_get_author_name(plugin)).get()), "mossglider");
    const LilvNode* id = lilv_plugin_get_uri(plugin);
    EXPECT_TRUE(lilv_world_ask(world.world(), id, world.uri(kRdf + "type").get(), world.uri(kLv2 + "EQPlugin").get()));
    const Node minor = world.object(id, kLv2 + "minorVersion");
    const Node micro = world.object(id, kLv2 + "microVersion");
    // The type is checked before the value, so an absent or non-integer version stops the test
    // here rather than being read as a number.
    ASSERT_TRUE(minor && lilv_node_is_int(minor.get()));
    ASSERT_TRUE(micro && lilv_node_is_int(micro.get()));
    EXPECT_EQ(lilv_node_as_int(minor.get()), TONNERELL3_VERSION_MINOR);
    // The LV2 micro version carries the build's patch number.
    EXPECT_EQ(lilv_node_as_int(micro.get()), TONNERELL3_VERSION_PATCH);
}

TEST(Lv2Description, RequiresNoFeatureRealTimeCapableNoLatency) {
    const LilvPlugin* plugin = pluginUnderTest();
    ASSERT_NE(plugin, nullptr);
    LilvNodes* required = lilv_plugin_get_required_features(plugin);
    EXPECT_EQ(lilv_nodes_size(required), 0u);
    lilv_nodes_free(required);
    LilvNodes* optional = lilv_plugin_get_optional_features(plugin);
    std::set<std::string> names;
    // The names are copied into the set before the collection that owns the nodes is freed.
    LILV_FOREACH (nodes, i, optional)
        names.insert(text(lilv_nodes_get(optional, i)));
    lilv_nodes_free(optional);
    // Comparing whole sets means that an additional optional feature fails the test just as a
    // missing one does.
    EXPECT_EQ(names, std::set<std::string>{kLv2 + "hardRTCapable"});
    EXPECT_FALSE(lilv_plugin_has_latency(plugin));
    EXPECT_EQ(lilv_plugin_get_extension_data(plugin), nullptr);
}

// What one port should look like. kind and direction hold only the last part of a class URI; the
// test puts kLv2 in front of them.
struct ExpectedPort {
    const char* symbol;
    const char* name;
    const char* kind;       // ControlPort or AudioPort
    const char* direction;  // InputPort or OutputPort
};

TEST(Lv2Description, PortsControlsThenStereoAudioInAndOut) {
    // The position in this table is the port index, so the rows must stay in the order of the Port
    // enum.
    const ExpectedPort expected[kPorts] = {
        {"input", "Input", "ControlPort", "InputPort"},     {"treble", "Treble", "ControlPort", "InputPort"},
        {"bass", "Bass", "ControlPort", "InputPort"},       {"in_l", "Left In", "AudioPort", "InputPort"},
        {"in_r", "Right In", "AudioPort", "InputPort"},     {"out_l", "Left Out", "AudioPort", "OutputPort"},
        {"out_r", "Right Out", "AudioPort", "OutputPort"},
    };
    World& world = World::get();
    const LilvPlugin* plugin = pluginUnderTest();
    ASSERT_NE(plugin, nullptr);
    // A wrong port count stops the test before the loop looks up ports by index.
    ASSERT_EQ(lilv_plugin_get_num_ports(plugin), std::uint32_t(kPorts));
    for (std::uint32_t i = 0; i < kPorts; ++i) {
        const LilvPort* port = lilv_plugin_get_port_by_index(plugin, i);
        ASSERT_NE(port, nullptr) << i;
        EXPECT_EQ(text(lilv_port_get_symbol(plugin, port)), expected[i].symbol) << i;
        EXPECT_EQ(text(Node(lilv_port_get_name(plugin, port)).get()), expected[i].name) << i;
        EXPECT_TRUE(lilv_port_is_a(plugin, port, world.uri(kLv2 + expected[i].kind).get())) << i;
        EXPECT_TRUE(lilv_port_is_a(plugin, port, world.uri(kLv2 + expected[i].direction).get())) << i;
        // Only ports 0 to 2, the controls, have a range to check; audio ports end here.
        if (i > kBass) continue;
        LilvNode *def = nullptr, *min = nullptr, *max = nullptr;
        lilv_port_get_range(plugin, port, &def, &min, &max);
        // lilv_port_get_range hands over nodes the caller must free. Wrapping them at once
        // releases them even if the assertion below leaves the test early.
        const Node d(def), lo(min), hi(max);
        ASSERT_TRUE(isNumber(d.get()) && isNumber(lo.get()) && isNumber(hi.get())) << expected[i].symbol;
        // 0.5, 0 and 1 are exact in binary floating point, so plain equality is enough.
        EXPECT_EQ(lilv_node_as_float(d.get()), 0.5f) << expected[i].symbol;
        EXPECT_EQ(lilv_node_as_float(lo.get()), 0.0f) << expected[i].symbol;
        EXPECT_EQ(lilv_node_as_float(hi.get()), 1.0f) << expected[i].symbol;
    }
}

// The presets by label, each with its control values by symbol.
std::map<std::string, std::map<std::string, float>> presets() {
    World& world = World::get();
    std::map<std::string, std::map<std::string, float>> found;
    const LilvPlugin* plugin = pluginUnderTest();
    if (plugin == nullptr) return found;
    LilvNodes* related = lilv_plugin_get_related(plugin, world.uri(kPset + "Preset").get());
    LILV_FOREACH (nodes, i, related) {
        const LilvNode* preset = lilv_nodes_get(related, i);
        // The world must load the preset's own data before its label and ports can be queried. The
        // call returns the number of files parsed or a negative value on error, so 0 is accepted.
        EXPECT_GE(lilv_world_load_resource(world.world(), preset), 0) << text(preset);
        const Node label = world.object(preset, kRdfs + "label");
        // A preset without a label is filed under "(none)", and two with the same label would
        // share one entry.
        std::map<std::string, float>& values = found[text(label.get())];
        for (const Node& port : world.objects(preset, kLv2 + "port")) {
            const Node symbol = world.object(port.get(), kLv2 + "symbol");
            const Node value = world.object(port.get(), kPset + "value");
            EXPECT_TRUE(isNumber(value.get())) << text(preset) << " " << text(symbol.get());
            // A value that is not a number has already been reported; leaving it out avoids
            // converting a null node.
            if (isNumber(value.get())) values[text(symbol.get())] = lilv_node_as_float(value.get());
        }
    }
    lilv_nodes_free(related);
    return found;
}

TEST(Lv2Description, PresetsAreTheDemosDefaultBrightAndWarmSettings) {
    using Values = std::map<std::string, float>;
    const std::map<std::string, Values> expected{
        {"Default", Values{{"input", 0.5f}, {"treble", 0.5f}, {"bass", 0.5f}}},
        {"Bright", Values{{"input", 0.5f}, {"treble", 0.8f}, {"bass", 0.5f}}},
        {"Warm", Values{{"input", 0.5f}, {"treble", 0.5f}, {"bass", 0.8f}}},
    };
    // Map equality is exact in both directions: an extra preset, a missing control or a value such
    // as 0.79 instead of 0.8 fails.
    EXPECT_EQ(presets(), expected);
}

// The checks a schema validator lets through, made on every port node the
// description holds (not only those lilv indexes).
TEST(Lv2Turtle, PortIndicesUniqueAndCompleteSymbolsValidRangesNumbers) {
    World& world = World::get();
    const LilvPlugin* plugin = pluginUnderTest();
    ASSERT_NE(plugin, nullptr);
    const std::regex identifier("[A-Za-z_][A-Za-z0-9_]*");
    std::set<long> indices;
    std::set<std::string> symbols;
    const std::vector<Node> ports = world.objects(lilv_plugin_get_uri(plugin), kLv2 + "port");
    for (const Node& port : ports) {
        // Asking for all objects, not just one, is what reveals a port with two indices or two
        // symbols.
        const std::vector<Node> index = world.objects(port.get(), kLv2 + "index");
        const std::vector<Node> symbol = world.objects(port.get(), kLv2 + "symbol");
        ASSERT_EQ(index.size(), 1u) << "a port needs exactly one index";
        ASSERT_EQ(symbol.size(), 1u) << "a port needs exactly one symbol";
        ASSERT_TRUE(lilv_node_is_int(index[0].get())) << text(index[0].get()) << " is not an integer";
        const std::string name = text(symbol[0].get());
        EXPECT_TRUE(lilv_node_is_string(symbol[0].get())) << name;
        EXPECT_TRUE(std::regex_match(name, identifier)) << name << " is not a valid symbol";
        // insert returns false in second when the value is already in the set, which is how
        // duplicates show up.
        EXPECT_TRUE(indices.insert(lilv_node_as_int(index[0].get())).second) << "index used twice";
        EXPECT_TRUE(symbols.insert(name).second) << name << " used twice";

        const Node def = world.object(port.get(), kLv2 + "default");
        const Node min = world.object(port.get(), kLv2 + "minimum");
        const Node max = world.object(port.get(), kLv2 + "maximum");
        // A port with none of the three is skipped, as audio ports have no range. A port with only
        // some of them goes on and fails below: default and minimum without maximum, for example,
        // is an error.
        if (!def && !min && !max) continue;
        ASSERT_TRUE(isNumber(def.get()) && isNumber(min.get()) && isNumber(max.get()))
            << name << ": default " << text(def.get()) << ", minimum " << text(min.get()) << ", maximum "
            << text(max.get()) << " must all be numbers";
        EXPECT_LE(lilv_node_as_float(min.get()), lilv_node_as_float(def.get())) << name;
        EXPECT_LE(lilv_node_as_float(def.get()), lilv_node_as_float(max.get())) << name;
    }
    ASSERT_FALSE(indices.empty());
    EXPECT_EQ(*indices.begin(), 0);
    // With the indices unique and the smallest 0, a largest of count minus one leaves no room for
    // a gap. Seven ports must end at 6; indices 0 to 5 and 7 would give 7 and fail.
    EXPECT_EQ(*indices.rbegin(), long(ports.size()) - 1) << "indices must run from 0 without a gap";
}

// Reads the file as plain text, because the order of statements is lost once the Turtle is parsed
// into a graph.
TEST(Lv2Turtle, PortsAreWrittenInIndexOrder) {
    const LilvPlugin* plugin = pluginUnderTest();
    ASSERT_NE(plugin, nullptr);
    const std::string path = pathOf(lilv_plugin_get_bundle_uri(plugin)) + "Tonnerell3.ttl";
    std::ifstream file(path);
    ASSERT_TRUE(file) << path;
    std::ostringstream content;
    content << file.rdbuf();
    // The regex iterators point into this string, so it has to stay alive and unchanged during the
    // loop.
    const std::string turtle = content.str();
    const std::regex indexLine("lv2:index\\s+(\\d+)");
    long next = 0;
    // next is both the index expected at this match and the number of matches so far.
    for (auto it = std::sregex_iterator(turtle.begin(), turtle.end(), indexLine); it != std::sregex_iterator(); ++it)
        EXPECT_EQ(std::stol((*it)[1]), next++);
    // Catches a file with too few or too many index lines, including one where the pattern matches
    // nothing and the loop never runs.
    EXPECT_EQ(next, long(kPorts));
}

}  // namespace
}  // namespace lv2host
