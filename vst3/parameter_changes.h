// Parameter changes the host hands over with each block: one queue of
// (sample offset, normalized value) points per changed parameter.
#pragma once

#include "funknown.h"

namespace vst3 {

using ParamID = uint32;
using ParamValue = double;

class IParamValueQueue : public FUnknown {
public:
    static constexpr UidWords iidWords{0x01263A18, 0xED074F6F, 0x98C9D356, 0x4686F9BA};
    static constexpr Uid iid = platformUid(iidWords);

    virtual ParamID VST3_CALL getParameterId() = 0;
    virtual int32 VST3_CALL getPointCount() = 0;
    // The point at index: its offset in the block and its value.
    virtual tresult VST3_CALL getPoint(int32 index, int32& sampleOffset, ParamValue& value) = 0;
    virtual tresult VST3_CALL addPoint(int32 sampleOffset, ParamValue value, int32& index) = 0;

protected:
    ~IParamValueQueue() = default;
};

class IParameterChanges : public FUnknown {
public:
    static constexpr UidWords iidWords{0xA4779663, 0x0BB64A56, 0xB44384A8, 0x466FEB9D};
    static constexpr Uid iid = platformUid(iidWords);

    virtual int32 VST3_CALL getParameterCount() = 0;
    // The queue at index, or null.
    virtual IParamValueQueue* VST3_CALL getParameterData(int32 index) = 0;
    virtual IParamValueQueue* VST3_CALL addParameterData(const ParamID& id, int32& index) = 0;

protected:
    ~IParameterChanges() = default;
};

}  // namespace vst3
