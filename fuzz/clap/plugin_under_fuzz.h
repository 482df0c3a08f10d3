// One CLAP instance driven by the fuzz input through the module's factory
// and the CLAP ABI only, next to everything a host expects of it: the test
// model of the chain (seeded as the instance is, and as it was created, for
// activate and reset), the values last set, the activation last taken and
// whether it processes. Every operation checks the answers and effects that
// concern it.
#pragma once

#include <cstdint>

#include <clap/ext/audio-ports.h>
#include <clap/ext/latency.h>
#include <clap/ext/params.h>
#include <clap/ext/state.h>
#include <clap/plugin-factory.h>

#include "byte_reader.h"
#include "fuzz_operations.h"
#include "host_objects.h"
#include "tone_model.h"

namespace fuzzing::clap_target {

class PluginUnderFuzz {
public:
    explicit PluginUnderFuzz(const clap_plugin_factory_t& factory) : factory_(factory) {}
    ~PluginUnderFuzz() { destroy(); }
    PluginUnderFuzz(const PluginUnderFuzz&) = delete;
    PluginUnderFuzz& operator=(const PluginUnderFuzz&) = delete;

    bool alive() const { return plugin_ != nullptr; }
    // The operation of kind (fuzz_operations.h), reading its arguments from in.
    void perform(OperationKind kind, ByteReader& in);
    // The values read back are exactly those set.
    void checkInvariants();

private:
    // One for each kind, defined with what it checks in plugin_under_fuzz.cpp.
    template <OperationKind kind>
    void operation(ByteReader& in);
    // Deactivates if needed and destroys.
    void destroy();
    template <typename Sample>
    void processBlock(ByteReader& in, std::uint32_t frames);

    const clap_plugin_factory_t& factory_;
    hostkit::ClapHost host_;
    const clap_plugin_t* plugin_ = nullptr;
    const clap_plugin_params_t* params_ = nullptr;
    const clap_plugin_state_t* state_ = nullptr;
    const clap_plugin_audio_ports_t* ports_ = nullptr;
    const clap_plugin_latency_t* latency_ = nullptr;

    model::State modelState_;
    model::State createdState_;
    float values_[3] = {0.5f, 0.5f, 0.5f};
    float sampleRate_ = 44100.0f;
    std::uint32_t maxFrames_ = 0;
    bool active_ = false;
    bool processing_ = false;
};

}  // namespace fuzzing::clap_target
