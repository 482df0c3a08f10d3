/*
 * Loads the bundles in LV2_PATH through lilv, answers queries about them and wraps plug-in
 * instances. World::get builds the one shared world on first use, and Instance goes through it to
 * find the plug-in, so creating an instance also loads the world. Ports are connected before run,
 * and the active_ flag tells the destructor whether a deactivate is still due.
 */
#include "lv2_world.h"

#include <cstdio>
#include <cstdlib>

namespace lv2host {

World& World::get() {
    static World instance;
    return instance;
}

World::World() : world_(lilv_world_new()) {
    if (std::getenv("LV2_PATH") == nullptr) {
        std::fputs("LV2_PATH is not set: point it at the build's lv2 folder\n", stderr);
        std::abort();
    }
    lilv_world_load_all(world_);
}

const LilvPlugin* World::plugin() const {
    const Node id = uri(kPluginUri);
    const LilvPlugin* found = lilv_plugins_get_by_uri(plugins(), id.get());
    // lilv reads a plug-in's description files on first use; the tests also
    // ask the world about it directly.
    if (found != nullptr) lilv_world_load_resource(world_, id.get());
    return found;
}

Node World::object(const LilvNode* subject, const std::string& predicate) const {
    return Node(lilv_world_get(world_, subject, uri(predicate).get(), nullptr));
}

std::vector<Node> World::objects(const LilvNode* subject, const std::string& predicate) const {
    std::vector<Node> found;
    LilvNodes* nodes = lilv_world_find_nodes(world_, subject, uri(predicate).get(), nullptr);
    // The collection owns its nodes and is freed below, so the caller gets duplicates.
    LILV_FOREACH (nodes, i, nodes)
        found.emplace_back(lilv_node_duplicate(lilv_nodes_get(nodes, i)));
    lilv_nodes_free(nodes);
    return found;
}

Instance::Instance(double sampleRate) {
    const LilvPlugin* plugin = World::get().plugin();
    // An unknown plug-in and a failed instantiation both leave instance_ null; test the instance
    // with operator bool before calling anything else on it.
    instance_ = plugin != nullptr ? lilv_plugin_instantiate(plugin, sampleRate, nullptr) : nullptr;
}

Instance::~Instance() {
    if (instance_ == nullptr) return;
    // LV2 requires an activated instance to be deactivated before it is cleaned up.
    if (active_) deactivate();
    lilv_instance_free(instance_);
}

void Instance::connectAll(float* controls, float* inL, float* inR, float* outL, float* outR) {
    // Control port i is tied to controls[i], so the array needs three floats in the order input,
    // treble, bass, and must outlive the runs that use it.
    for (std::uint32_t i = kInput; i <= kBass; ++i) connect(i, controls + i);
    connect(kInL, inL);
    connect(kInR, inR);
    connect(kOutL, outL);
    connect(kOutR, outR);
}

void Instance::activate() {
    lilv_instance_activate(instance_);
    active_ = true;
}

void Instance::deactivate() {
    lilv_instance_deactivate(instance_);
    active_ = false;
}

}  // namespace lv2host
