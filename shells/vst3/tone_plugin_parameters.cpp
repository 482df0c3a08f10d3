// The edit controller role: the three parameters of the core's table, with
// the normalized value being the VST 2.4 value. The controller keeps its own
// values; the processor's change only through the queues and setState.
#include <type_traits>

#include "host_values.h"
#include "parameter_table.h"
#include "plugin_layout.h"
#include "state_stream.h"
#include "text16.h"
#include "tone_plugin.h"
#include "value_text.h"

namespace tonnerell3::vst3_shell {

using namespace vst3;

tresult TonePlugin::setComponentState(IBStream* state) {
    const tresult result = readSettings(state, controllerValues);
    if (result == kResultOk) savedValues.copyFrom(controllerValues);
    return result;
}

int32 TonePlugin::getParameterCount() { return core::kNumParameters; }

tresult TonePlugin::getParameterInfo(int32 paramIndex, ParameterInfo& info) {
    if (!core::isParameterIndex(paramIndex) || isNullReference(info)) return kInvalidArgument;
    const core::ParameterInfo& row = core::kParameters[std::size_t(paramIndex)];
    info.id = ParamID(row.index);
    copyToString16(row.name, info.title);
    copyToString16(row.name, info.shortTitle);
    copyToString16(row.label, info.units);
    info.stepCount = 0;
    info.defaultNormalizedValue = double(row.defaultValue);
    info.unitId = kRootUnitId;
    info.flags = ParameterInfo::kCanAutomate;
    return kResultOk;
}

tresult TonePlugin::getParamStringByValue(ParamID id, ParamValue valueNormalized, String128 string) {
    if (!core::isParameterIndex(id) || string == nullptr) return kInvalidArgument;
    // The text of the value the parameter would hold.
    const float held = core::acceptedValue(int32(id), valueNormalized, core::ValueSource::kNormalizedValue);
    copyToString128(core::displayText(held).data(), string);
    return kResultOk;
}

tresult TonePlugin::getParamValueByString(ParamID id, TChar* string, ParamValue& valueNormalized) {
    if (!core::isParameterIndex(id) || string == nullptr || isNullReference(valueNormalized)) return kInvalidArgument;
    char text[std::extent_v<String128>];
    if (!copyToAscii(string, text)) return kResultFalse;
    return core::parseValueText(int32(id), text, valueNormalized) ? kResultOk : kResultFalse;
}

// Plain and normalized values are the same numbers: every range is 0 to 1.
ParamValue TonePlugin::normalizedParamToPlain(ParamID /*id*/, ParamValue valueNormalized) { return valueNormalized; }

ParamValue TonePlugin::plainParamToNormalized(ParamID /*id*/, ParamValue plainValue) { return plainValue; }

ParamValue TonePlugin::getParamNormalized(ParamID id) {
    return core::isParameterIndex(id) ? double(controllerValues.get(int32(id))) : 0.0;
}

// The controller's value only: a host sends the processor its values in the
// process queues, so an echo of an older value here never reaches the audio.
tresult TonePlugin::setParamNormalized(ParamID id, ParamValue value) {
    if (!core::isParameterIndex(id)) return kInvalidArgument;
    controllerValues.storeFromHost(int32(id), value, core::ValueSource::kNormalizedValue);
    savedValues.storeFromHost(int32(id), value, core::ValueSource::kNormalizedValue);
    return kResultOk;
}

// The effect reports no edits of its own (it has no editor).
tresult TonePlugin::setComponentHandler(IComponentHandler* /*handler*/) { return kResultOk; }

IPlugView* TonePlugin::createView(FIDString /*name*/) { return nullptr; }

}  // namespace tonnerell3::vst3_shell
