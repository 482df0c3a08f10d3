// Reference counting and interface discovery for the objects a host hands to
// a VST3 module. The host owns them (on the stack or in containers), so a
// count of 0 destroys nothing; a host or test reads the count to see that
// the module gave back every reference it took.
#pragma once

#include "funknown.h"

namespace hostkit {

template <typename Interface>
class HostObject : public Interface {
public:
    vst3::tresult VST3_CALL queryInterface(const vst3::TUID iid, void** obj) override {
        if (obj == nullptr) return vst3::kInvalidArgument;
        *obj = nullptr;
        if (!vst3::sameUid(iid, vst3::FUnknown::iid) && !vst3::sameUid(iid, Interface::iid)) return vst3::kNoInterface;
        *obj = static_cast<Interface*>(this);
        addRef();
        return vst3::kResultOk;
    }
    vst3::uint32 VST3_CALL addRef() override { return ++references; }
    vst3::uint32 VST3_CALL release() override { return --references; }

    // 1 while nothing but the host holds the object.
    vst3::uint32 references = 1;

protected:
    HostObject() = default;
    HostObject(const HostObject&) = default;
    HostObject& operator=(const HostObject&) = default;
    ~HostObject() = default;
};

}  // namespace hostkit
