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
#include "host_context.h"
#include "plugin_factory.h"
#include "tone_model.h"

namespace fuzzing {

class Vst3UnderFuzz {
public:
    explicit Vst3UnderFuzz(vst3::IPluginFactory& factory) : factory_(factory) {}
    ~Vst3UnderFuzz() { release(); }
    Vst3UnderFuzz(const Vst3UnderFuzz&) = delete;
    Vst3UnderFuzz& operator=(const Vst3UnderFuzz&) = delete;

    bool alive() const { return component_ != nullptr; }

    // Releases any instance, then creates one from a seeded rand.
    void create(ByteReader& in);
    // Gives back every reference; the last release must answer 0.
    void release();

    // queryInterface on one role with a known identifier, a near miss or
    // random bytes: found exactly for the five interfaces of the class.
    void query(ByteReader& in);
    void setParameter(ByteReader& in);
    void parameterText(ByteReader& in);
    void parseText(ByteReader& in);
    void parameterInfo(ByteReader& in);
    // A stream of random length and behaviour: taken exactly when it holds
    // 12 readable bytes, each value limited to [0, 1]; else nothing changes.
    void setState(ByteReader& in);
    void getState(ByteReader& in);
    void setup(ByteReader& in);
    void activate(ByteReader& in);
    // One process call with any frame count, width, buses, buffers and
    // parameter queues: refused untouched, or output equal to the model bit
    // for bit; nothing outside the output buffers written.
    void process(ByteReader& in);
    void buses(ByteReader& in);
    // createInstance with the class or another, and any interface.
    void factoryCall(ByteReader& in);

    // The values read back are exactly those set; the reference count is
    // the three roles'.
    void checkInvariants();

private:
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

}  // namespace fuzzing
