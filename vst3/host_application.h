// Interfaces a host offers its plug-ins: IHostApplication (the context given
// to initialize) and IConnectionPoint (messages between the two halves of a
// plug-in made of separate component and controller objects).
#pragma once

#include "funknown.h"

namespace vst3 {

class IHostApplication : public FUnknown {
public:
    static constexpr UidWords iidWords{0x58E595CC, 0xDB2D4969, 0x8B6AAF8C, 0x36A664E5};
    static constexpr Uid iid = platformUid(iidWords);

    // The host's name.
    virtual tresult VST3_CALL getName(String128 name) = 0;
    // An object of a host class (messages, attribute lists).
    virtual tresult VST3_CALL createInstance(TUID cid, TUID iid, void** obj) = 0;

protected:
    ~IHostApplication() = default;
};

class IMessage;

class IConnectionPoint : public FUnknown {
public:
    static constexpr UidWords iidWords{0x70A4156F, 0x6E6E4026, 0x989148BF, 0xAA60D8D1};
    static constexpr Uid iid = platformUid(iidWords);

    virtual tresult VST3_CALL connect(IConnectionPoint* other) = 0;
    virtual tresult VST3_CALL disconnect(IConnectionPoint* other) = 0;
    virtual tresult VST3_CALL notify(IMessage* message) = 0;

protected:
    ~IConnectionPoint() = default;
};

}  // namespace vst3
