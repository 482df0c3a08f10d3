// The host's parameter changes for one block: a queue of points per
// parameter, as a host fills them from automation or from values set since
// the last block.
#pragma once

#include <deque>
#include <utility>
#include <vector>

#include "host_object.h"
#include "parameter_changes.h"

namespace hostkit {

class ParamValueQueue final : public HostObject<vst3::IParamValueQueue> {
public:
    explicit ParamValueQueue(vst3::ParamID id) : id(id) {}

    vst3::ParamID VST3_CALL getParameterId() override { return id; }
    vst3::int32 VST3_CALL getPointCount() override { return vst3::int32(points.size()); }
    vst3::tresult VST3_CALL getPoint(vst3::int32 index, vst3::int32& sampleOffset, vst3::ParamValue& value) override;
    vst3::tresult VST3_CALL addPoint(vst3::int32 sampleOffset, vst3::ParamValue value, vst3::int32& index) override;

    vst3::ParamID id;
    std::vector<std::pair<vst3::int32, vst3::ParamValue>> points;  // (offset, value)
};

class ParameterChanges final : public HostObject<vst3::IParameterChanges> {
public:
    vst3::int32 VST3_CALL getParameterCount() override { return vst3::int32(queues.size()) + missing; }
    vst3::IParamValueQueue* VST3_CALL getParameterData(vst3::int32 index) override;
    vst3::IParamValueQueue* VST3_CALL addParameterData(const vst3::ParamID& id, vst3::int32& index) override;

    // Adds a queue for id with the given (offset, value) points.
    ParamValueQueue& add(vst3::ParamID id, std::vector<std::pair<vst3::int32, vst3::ParamValue>> points);
    // The one value of id for the next block, at offset 0: replaces the
    // points of id's queue, or adds a queue. Not on an audio path.
    void set(vst3::ParamID id, vst3::ParamValue value);
    void clear() { queues.clear(); }
    bool empty() const { return queues.empty(); }

    std::deque<ParamValueQueue> queues;  // a deque keeps the queues where they are
    vst3::int32 missing = 0;             // queues counted but answered null, as a faulty host does
};

}  // namespace hostkit
