// The tests' LV2 host, on lilv: it finds the built bundle through LV2_PATH
// (which the test run points at the build tree only), and drives instances
// only through the plug-in's descriptor as lilv hands it over.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <lilv/lilv.h>

namespace lv2host {

inline constexpr const char* kPluginUri = "urn:mossglider:tonnerell3";

// A node the caller owns.
struct NodeDeleter {
    void operator()(LilvNode* node) const { lilv_node_free(node); }
};
using Node = std::unique_ptr<LilvNode, NodeDeleter>;

// The world of every bundle in LV2_PATH, loaded once per test program.
class World {
public:
    static World& get();

    LilvWorld* world() const { return world_; }
    const LilvPlugins* plugins() const { return lilv_world_get_all_plugins(world_); }
    // The plug-in under test; null if no bundle describes it.
    const LilvPlugin* plugin() const;

    Node uri(const std::string& text) const { return Node(lilv_new_uri(world_, text.c_str())); }
    // The one object of (subject, predicate), null when there is none.
    Node object(const LilvNode* subject, const std::string& predicate) const;
    // Every object of (subject, predicate), in the order lilv gives them.
    std::vector<Node> objects(const LilvNode* subject, const std::string& predicate) const;

private:
    World();
    LilvWorld* world_;
};

// Namespaces of the vocabularies the tests ask about.
inline const std::string kLv2 = "http://lv2plug.in/ns/lv2core#";
inline const std::string kPset = "http://lv2plug.in/ns/ext/presets#";
inline const std::string kRdf = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
inline const std::string kRdfs = "http://www.w3.org/2000/01/rdf-schema#";

// One instance of the plug-in under test, through lilv's instance calls.
class Instance {
public:
    // Instantiates with no host feature at all, as lv2apply does.
    explicit Instance(double sampleRate);
    ~Instance();
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    explicit operator bool() const { return instance_ != nullptr; }
    void connect(std::uint32_t port, void* data) { lilv_instance_connect_port(instance_, port, data); }
    // Connects the three controls and the four audio ports.
    void connectAll(float* controls, float* inL, float* inR, float* outL, float* outR);
    void activate();
    void deactivate();
    void run(std::uint32_t frames) { lilv_instance_run(instance_, frames); }

private:
    LilvInstance* instance_;
    bool active_ = false;
};

// Port numbers of the plug-in's description.
enum Port : std::uint32_t { kInput, kTreble, kBass, kInL, kInR, kOutL, kOutR, kPorts };

}  // namespace lv2host
