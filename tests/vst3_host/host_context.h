// The context the test host gives initialize: its name and no classes.
#pragma once

#include "host_application.h"
#include "host_object.h"
#include "text16.h"

namespace vst3host {

class HostApplication final : public HostObject<vst3::IHostApplication> {
public:
    vst3::tresult VST3_CALL getName(vst3::String128 name) override {
        if (name == nullptr) return vst3::kInvalidArgument;
        vst3::copyToString128("Tonnerell3 test host", name);
        return vst3::kResultOk;
    }
    vst3::tresult VST3_CALL createInstance(vst3::TUID, vst3::TUID, void** obj) override {
        if (obj != nullptr) *obj = nullptr;
        return vst3::kNoInterface;
    }
};

}  // namespace vst3host
