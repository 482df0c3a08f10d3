// Owning handles of lilv's worlds, nodes and node lists, for the values lilv hands
// over to the caller to free, and their text.
#pragma once

#include <lilv/lilv.h>

#include <memory>
#include <string>

namespace render {

struct NodeFree {
    void operator()(LilvNode* node) const { lilv_node_free(node); }
};
struct NodesFree {
    void operator()(LilvNodes* nodes) const { lilv_nodes_free(nodes); }
};
struct WorldFree {
    void operator()(LilvWorld* world) const { lilv_world_free(world); }
};
using Node = std::unique_ptr<LilvNode, NodeFree>;
using Nodes = std::unique_ptr<LilvNodes, NodesFree>;
// The world owns what it loaded: every node made in it must go first.
using World = std::unique_ptr<LilvWorld, WorldFree>;

// A node's text as lilv gives it; "" for none.
inline std::string nodeText(const LilvNode* node) { return node != nullptr ? lilv_node_as_string(node) : ""; }
inline std::string nodeText(const Node& node) { return nodeText(node.get()); }

// The nodes' texts, comma separated; "none" for none.
inline std::string nodeList(const LilvNodes* nodes) {
    std::string names;
    LILV_FOREACH(nodes, it, nodes) names.append(names.empty() ? "" : ", ").append(nodeText(lilv_nodes_get(nodes, it)));
    return names.empty() ? "none" : names;
}

}  // namespace render
