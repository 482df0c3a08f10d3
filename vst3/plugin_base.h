// IPluginBase: the first and last calls a host makes on a created object.
#pragma once

#include "funknown.h"

namespace vst3 {

class IPluginBase : public FUnknown {
public:
    static constexpr UidWords iidWords{0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625};
    static constexpr Uid iid = platformUid(iidWords);

    // The host's context (its IHostApplication, usually); before any other call.
    virtual tresult VST3_CALL initialize(FUnknown* context) = 0;
    // The last call before the host releases the object.
    virtual tresult VST3_CALL terminate() = 0;

protected:
    ~IPluginBase() = default;
};

}  // namespace vst3
