// One VST3 instance driven by the fuzz input through the module's factory
// and interfaces only, next to everything a host expects of it: the test
// model of the chain (seeded as the instance is), the values last set, the
// set-up last taken and whether it is active. Every operation checks the
// answers and effects that concern it.
#pragma once

#include <cstdint>

#include "audio_processor.h"
#include "byte_reader.h"
#include "component.h"
#include "edit_controller.h"
#include "fuzz_operations.h"
#include "host_context.h"
#include "plugin_factory.h"
#include "tone_model.h"

namespace fuzzing::vst3_target {

class PluginUnderFuzz {
public:
    explicit PluginUnderFuzz(vst3::IPluginFactory& factory) : factory_(factory) {}
    ~PluginUnderFuzz() { destroy(); }
    PluginUnderFuzz(const PluginUnderFuzz&) = delete;
    PluginUnderFuzz& operator=(const PluginUnderFuzz&) = delete;

    bool alive() const { return component_ != nullptr; }
    // The operation of kind (fuzz_operations.h), reading its arguments from in.
    void perform(OperationKind kind, ByteReader& in);
    // The values read back are exactly those set; the reference count is
    // the three roles'.
    void checkInvariants();

private:
    // One for each kind, defined with what it checks in plugin_under_fuzz.cpp.
    template <OperationKind kind>
    void operation(ByteReader& in);
    // Gives back every reference; the last release must answer 0.
    void destroy();
    template <typename Sample>
    void processBlock(ByteReader& in, vst3::int32 frames, bool declaredDouble);
    bool takesBlock(const vst3::ProcessData& data, bool buffersValid) const;
    void expectChanges(vst3::IParameterChanges* changes);

    vst3::IPluginFactory& factory_;
    vst3::IComponent* component_ = nullptr;
    vst3::IAudioProcessor* processor_ = nullptr;
    vst3::IEditController* controller_ = nullptr;
    hostkit::HostApplication context_{"Tonnerell3 test host"};

    model::State modelState_;
    // The model's state as the instance was created: setActive(true) on an
    // inactive instance goes back to it.
    model::State seededModelState_;
    // The processor's values (queues, setState), the controller's
    // (setParamNormalized, setState, setComponentState), and the ones a saved
    // state holds: each the last one set by any of these.
    float processorValues_[3] = {0.5f, 0.5f, 0.5f};
    float controllerValues_[3] = {0.5f, 0.5f, 0.5f};
    float savedValues_[3] = {0.5f, 0.5f, 0.5f};
    float sampleRate_ = 44100.0f;
    vst3::int32 sampleSize_ = vst3::kSample32;
    vst3::int32 maxBlock_ = 0x7FFFFFFF;
    bool active_ = false;
};

}  // namespace fuzzing::vst3_target
