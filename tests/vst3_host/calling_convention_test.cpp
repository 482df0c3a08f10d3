// Every interface method is called the way VST3 hosts call it: on 32-bit
// Windows with COM's __stdcall (the callee pops the arguments; MinGW's
// default for members is __thiscall, which would break the stack), elsewhere
// with the platform's one convention. Checked at compile time, method by
// method, in each build of this program (which has no run-time tests here).
#include <type_traits>

#include "audio_processor.h"
#include "bstream.h"
#include "component.h"
#include "edit_controller.h"
#include "host_application.h"
#include "parameter_changes.h"
#include "plugin_factory.h"

using namespace vst3;

namespace {

#if defined(_WIN32) && !defined(_WIN64)
#define HOSTS_CALL __stdcall
#else
#define HOSTS_CALL
#endif

// True only for a member function of the hosts' convention.
template <typename R, typename C, typename... A>
constexpr bool hostsCall(R (HOSTS_CALL C::*)(A...)) {
    return true;
}
template <typename F>
constexpr bool hostsCall(F) {
    return false;
}

#define CHECK_CALL(method) static_assert(hostsCall(&method), #method " is not called the way hosts call it")

CHECK_CALL(FUnknown::queryInterface);
CHECK_CALL(FUnknown::addRef);
CHECK_CALL(FUnknown::release);
CHECK_CALL(IPluginFactory::getFactoryInfo);
CHECK_CALL(IPluginFactory::countClasses);
CHECK_CALL(IPluginFactory::getClassInfo);
CHECK_CALL(IPluginFactory::createInstance);
CHECK_CALL(IPluginFactory2::getClassInfo2);
CHECK_CALL(IPluginFactory3::getClassInfoUnicode);
CHECK_CALL(IPluginFactory3::setHostContext);
CHECK_CALL(IPluginBase::initialize);
CHECK_CALL(IPluginBase::terminate);
CHECK_CALL(IComponent::getControllerClassId);
CHECK_CALL(IComponent::setIoMode);
CHECK_CALL(IComponent::getBusCount);
CHECK_CALL(IComponent::getBusInfo);
CHECK_CALL(IComponent::getRoutingInfo);
CHECK_CALL(IComponent::activateBus);
CHECK_CALL(IComponent::setActive);
CHECK_CALL(IComponent::setState);
CHECK_CALL(IComponent::getState);
CHECK_CALL(IAudioProcessor::setBusArrangements);
CHECK_CALL(IAudioProcessor::getBusArrangement);
CHECK_CALL(IAudioProcessor::canProcessSampleSize);
CHECK_CALL(IAudioProcessor::getLatencySamples);
CHECK_CALL(IAudioProcessor::setupProcessing);
CHECK_CALL(IAudioProcessor::setProcessing);
CHECK_CALL(IAudioProcessor::process);
CHECK_CALL(IAudioProcessor::getTailSamples);
CHECK_CALL(IEditController::setComponentState);
CHECK_CALL(IEditController::setState);
CHECK_CALL(IEditController::getState);
CHECK_CALL(IEditController::getParameterCount);
CHECK_CALL(IEditController::getParameterInfo);
CHECK_CALL(IEditController::getParamStringByValue);
CHECK_CALL(IEditController::getParamValueByString);
CHECK_CALL(IEditController::normalizedParamToPlain);
CHECK_CALL(IEditController::plainParamToNormalized);
CHECK_CALL(IEditController::getParamNormalized);
CHECK_CALL(IEditController::setParamNormalized);
CHECK_CALL(IEditController::setComponentHandler);
CHECK_CALL(IEditController::createView);
CHECK_CALL(IComponentHandler::beginEdit);
CHECK_CALL(IComponentHandler::performEdit);
CHECK_CALL(IComponentHandler::endEdit);
CHECK_CALL(IComponentHandler::restartComponent);
CHECK_CALL(IBStream::read);
CHECK_CALL(IBStream::write);
CHECK_CALL(IBStream::seek);
CHECK_CALL(IBStream::tell);
CHECK_CALL(IParameterChanges::getParameterCount);
CHECK_CALL(IParameterChanges::getParameterData);
CHECK_CALL(IParameterChanges::addParameterData);
CHECK_CALL(IParamValueQueue::getParameterId);
CHECK_CALL(IParamValueQueue::getPointCount);
CHECK_CALL(IParamValueQueue::getPoint);
CHECK_CALL(IParamValueQueue::addPoint);
CHECK_CALL(IHostApplication::getName);
CHECK_CALL(IHostApplication::createInstance);
CHECK_CALL(IConnectionPoint::connect);
CHECK_CALL(IConnectionPoint::disconnect);
CHECK_CALL(IConnectionPoint::notify);

#if defined(_WIN32) && !defined(_WIN64)
// The check itself tells the conventions apart: a member of MinGW's default
// convention does not pass.
struct DefaultConvention {
    int method(int);
};
static_assert(!hostsCall(&DefaultConvention::method));
#endif

// No destructor slots in the tables: the interfaces declare none, so each
// table holds exactly the methods above, in the order declared.
static_assert(!std::has_virtual_destructor_v<IComponent> && !std::has_virtual_destructor_v<IEditController> &&
              !std::has_virtual_destructor_v<IAudioProcessor> && !std::has_virtual_destructor_v<IPluginFactory3>);

}  // namespace
