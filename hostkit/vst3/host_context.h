// The context a host gives initialize: the host's name and no classes.
#pragma once

#include <string>

#include "host_application.h"
#include "host_object.h"
#include "text16.h"

namespace hostkit {

// Tells a VST3 module the host's name and refuses to create objects for it. createInstance clears
// the result pointer before answering kNoInterface, so a caller that overlooks the code still
// finds null. HostObject supplies the reference count, and a count of 0 leaves the object alive.
class HostApplication final : public HostObject<vst3::IHostApplication> {
public:
    explicit HostApplication(std::string name) : name_(std::move(name)) {}

    vst3::tresult VST3_CALL getName(vst3::String128 name) override {
        if (name == nullptr) return vst3::kInvalidArgument;
        vst3::copyToString128(name_.c_str(), name);
        return vst3::kResultOk;
    }
    vst3::tresult VST3_CALL createInstance(vst3::TUID, vst3::TUID, void** obj) override {
        if (obj != nullptr) *obj = nullptr;
        return vst3::kNoInterface;
    }

private:
    std::string name_;
};

}  // namespace hostkit
