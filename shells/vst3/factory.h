// The module's one factory: describes the effect class and creates its
// instances. A static object; hosts count references on it as on any other.
#pragma once

#include <atomic>

#include "plugin_factory.h"

namespace tonnerell3::vst3_shell {

// The interface's names the declarations below use.
using vst3::FIDString;
using vst3::int32;
using vst3::IPluginFactory3;
using vst3::PClassInfo;
using vst3::PClassInfo2;
using vst3::PClassInfoW;
using vst3::PFactoryInfo;
using vst3::tresult;
using vst3::TUID;
using vst3::uint32;
using vst3::FUnknown;

class Factory final : public IPluginFactory3 {
public:
    // The factory with one more reference, for GetPluginFactory.
    static Factory* acquire() noexcept;

    // Any thread; allocate nothing but the instances.
    tresult VST3_CALL queryInterface(const TUID iid, void** obj) override;
    uint32 VST3_CALL addRef() override;
    uint32 VST3_CALL release() override;
    tresult VST3_CALL getFactoryInfo(PFactoryInfo* info) override;
    int32 VST3_CALL countClasses() override;
    tresult VST3_CALL getClassInfo(int32 index, PClassInfo* info) override;
    tresult VST3_CALL createInstance(FIDString cid, FIDString iid, void** obj) override;
    tresult VST3_CALL getClassInfo2(int32 index, PClassInfo2* info) override;
    tresult VST3_CALL getClassInfoUnicode(int32 index, PClassInfoW* info) override;
    tresult VST3_CALL setHostContext(FUnknown* context) override;

private:
    std::atomic<uint32> references{0};
};

}  // namespace tonnerell3::vst3_shell
