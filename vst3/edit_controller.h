// IEditController: the parameter side of a plug-in class (names, texts,
// normalized values) and the host's IComponentHandler it reports edits to.
#pragma once

#include <cstddef>

#include "bstream.h"
#include "parameter_changes.h"
#include "plugin_base.h"

namespace vst3 {

using UnitID = int32;
inline constexpr UnitID kRootUnitId = 0;

struct ParameterInfo {
    enum ParameterFlags : int32 {
        kNoFlags = 0,
        kCanAutomate = 1 << 0,
        kIsReadOnly = 1 << 1,
        kIsWrapAround = 1 << 2,
        kIsList = 1 << 3,
        kIsHidden = 1 << 4,
        kIsProgramChange = 1 << 15,
        kIsBypass = 1 << 16
    };
    ParamID id;
    String128 title;
    String128 shortTitle;
    String128 units;
    int32 stepCount;  // 0: continuous
    ParamValue defaultNormalizedValue;
    UnitID unitId;
    int32 flags;
};

static_assert(sizeof(ParameterInfo) == 792 && offsetof(ParameterInfo, defaultNormalizedValue) == 776);

class IPlugView;

class IComponentHandler : public FUnknown {
public:
    static constexpr UidWords iidWords{0x93A0BEA3, 0x0BD045DB, 0x8E890B0C, 0xC1E46AC6};
    static constexpr Uid iid = platformUid(iidWords);

    virtual tresult VST3_CALL beginEdit(ParamID id) = 0;
    virtual tresult VST3_CALL performEdit(ParamID id, ParamValue valueNormalized) = 0;
    virtual tresult VST3_CALL endEdit(ParamID id) = 0;
    virtual tresult VST3_CALL restartComponent(int32 flags) = 0;

protected:
    ~IComponentHandler() = default;
};

class IEditController : public IPluginBase {
public:
    static constexpr UidWords iidWords{0xDCD7BBE3, 0x7742448D, 0xA874AACC, 0x979C759E};
    static constexpr Uid iid = platformUid(iidWords);

    // The component's state, so that the controller shows what it holds.
    virtual tresult VST3_CALL setComponentState(IBStream* state) = 0;
    // The controller's own state.
    virtual tresult VST3_CALL setState(IBStream* state) = 0;
    virtual tresult VST3_CALL getState(IBStream* state) = 0;
    virtual int32 VST3_CALL getParameterCount() = 0;
    virtual tresult VST3_CALL getParameterInfo(int32 paramIndex, ParameterInfo& info) = 0;
    // The display text of a normalized value, and a value read from a text.
    virtual tresult VST3_CALL getParamStringByValue(ParamID id, ParamValue valueNormalized, String128 string) = 0;
    virtual tresult VST3_CALL getParamValueByString(ParamID id, TChar* string, ParamValue& valueNormalized) = 0;
    virtual ParamValue VST3_CALL normalizedParamToPlain(ParamID id, ParamValue valueNormalized) = 0;
    virtual ParamValue VST3_CALL plainParamToNormalized(ParamID id, ParamValue plainValue) = 0;
    virtual ParamValue VST3_CALL getParamNormalized(ParamID id) = 0;
    virtual tresult VST3_CALL setParamNormalized(ParamID id, ParamValue value) = 0;
    virtual tresult VST3_CALL setComponentHandler(IComponentHandler* handler) = 0;
    // The editor view of the given type, or null.
    virtual IPlugView* VST3_CALL createView(FIDString name) = 0;

protected:
    ~IEditController() = default;
};

}  // namespace vst3
