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
#include "host_objects.h"
#include "tone_model.h"

namespace fuzzing {

class ClapUnderFuzz {
public:
    explicit ClapUnderFuzz(const clap_plugin_factory_t& factory) : factory_(factory) {}
    ~ClapUnderFuzz() { destroy(); }
    ClapUnderFuzz(const ClapUnderFuzz&) = delete;
    ClapUnderFuzz& operator=(const ClapUnderFuzz&) = delete;

    bool alive() const { return plugin_ != nullptr; }

    // Destroys any instance, then creates one from a seeded rand (or, now
    // and then, asks for another id, which must give null).
    void create(ByteReader& in);
    // Deactivates if needed and destroys.
    void destroy();

    // activate, deactivate, start and stop processing, reset, in any order
    // and with any rate and frame bounds.
    void lifecycle(ByteReader& in);
    // One process call with any frame count, width, ports, buffers and
    // events: refused untouched, or output equal to the model bit for bit;
    // nothing outside the output buffers written.
    void process(ByteReader& in);
    void flush(ByteReader& in);
    void parameterInfo(ByteReader& in);
    void valueText(ByteReader& in);
    void textValue(ByteReader& in);
    // A stream of random length and behaviour: taken exactly when it holds
    // 12 readable bytes; else nothing changes.
    void loadState(ByteReader& in);
    void saveState(ByteReader& in);
    void ports(ByteReader& in);
    void extension(ByteReader& in);

    // The values read back are exactly those set.
    void checkInvariants();

private:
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

}  // namespace fuzzing
