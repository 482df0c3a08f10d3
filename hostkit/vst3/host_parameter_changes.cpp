/*
 * Holds a block's parameter changes as queues of (offset, value) points and serves them by index.
 * The host fills them through add() or set(), while addParameterData() and addPoint() append
 * through the VST3 interface. Queue pointers stay valid as further queues are appended, until
 * clear().
 */
#include "host_parameter_changes.h"

namespace hostkit {

using namespace vst3;

tresult ParamValueQueue::getPoint(int32 index, int32& sampleOffset, ParamValue& value) {
    if (index < 0 || std::size_t(index) >= points.size()) return kInvalidArgument;
    sampleOffset = points[std::size_t(index)].first;
    value = points[std::size_t(index)].second;
    return kResultOk;
}

tresult ParamValueQueue::addPoint(int32 sampleOffset, ParamValue value, int32& index) {
    index = int32(points.size());
    points.emplace_back(sampleOffset, value);
    return kResultOk;
}

IParamValueQueue* ParameterChanges::getParameterData(int32 index) {
    // getParameterCount() includes missing: with 2 queues and missing 1 it answers 3, and index 2
    // gets null here.
    if (index < 0 || std::size_t(index) >= queues.size()) return nullptr;
    return &queues[std::size_t(index)];
}

IParamValueQueue* ParameterChanges::addParameterData(const ParamID& id, int32& index) {
    index = int32(queues.size());
    return &queues.emplace_back(id);
}

ParamValueQueue& ParameterChanges::add(ParamID id, std::vector<std::pair<int32, ParamValue>> points) {
    ParamValueQueue& queue = queues.emplace_back(id);
    queue.points = std::move(points);
    return queue;
}

void ParameterChanges::set(ParamID id, ParamValue value) {
    for (ParamValueQueue& queue : queues) {
        if (queue.id == id) {
            // Earlier points of the queue are dropped, leaving exactly one; the search stops at
            // the first queue with this id.
            queue.points.assign(1, {0, value});
            return;
        }
    }
    add(id, {{0, value}});
}

}  // namespace hostkit
