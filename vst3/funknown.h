// FUnknown: reference counting and interface discovery, the root of every
// VST3 interface (COM's IUnknown layout). Interfaces declare no destructor, so
// their tables hold exactly the methods listed, in order.
#pragma once

#include "base_types.h"
#include "uid.h"

namespace vst3 {

class FUnknown {
public:
    static constexpr UidWords iidWords{0x00000000, 0x00000000, 0xC0000000, 0x00000046};
    static constexpr Uid iid = platformUid(iidWords);

    // Stores the object's interface iid in *obj and adds a reference, or
    // stores null and answers kNoInterface.
    virtual tresult VST3_CALL queryInterface(const TUID iid, void** obj) = 0;
    // Adds a reference; answers the new count.
    virtual uint32 VST3_CALL addRef() = 0;
    // Drops a reference, destroying the object at 0; answers the new count.
    virtual uint32 VST3_CALL release() = 0;

protected:
    ~FUnknown() = default;
};

}  // namespace vst3
