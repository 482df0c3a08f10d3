// Owning handles of lilv's nodes and node lists, for the values lilv hands
// over to the caller to free.
#pragma once

#include <lilv/lilv.h>

#include <memory>

namespace render {

struct NodeFree {
    void operator()(LilvNode* node) const { lilv_node_free(node); }
};
struct NodesFree {
    void operator()(LilvNodes* nodes) const { lilv_nodes_free(nodes); }
};
using Node = std::unique_ptr<LilvNode, NodeFree>;
using Nodes = std::unique_ptr<LilvNodes, NodesFree>;

}  // namespace render
