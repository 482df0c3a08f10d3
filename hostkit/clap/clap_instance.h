// One instance of a CLAP module's plug-in, reached the way a host reaches
// it: the factory's create_plugin with the plug-in's id and the host's
// record, init, and the extensions a host of an effect looks up (audio
// ports, params, state, latency; each null when the plug-in has none).
// activate, start_processing and their reverses made through it record
// what the plug-in accepted; the pointers stay open for raw calls (a
// test's deliberate misuse), which the record does not see. Sends nothing
// on its own but the teardown of destroy(). Knows no effect.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <clap/ext/audio-ports.h>
#include <clap/ext/latency.h>
#include <clap/ext/params.h>
#include <clap/ext/state.h>
#include <clap/plugin-factory.h>
#include <clap/plugin.h>

#include "host_objects.h"

namespace hostkit {

class ClapInstance {
public:
    // An empty instance: create() makes the plug-in.
    ClapInstance() = default;
    // destroy().
    ~ClapInstance() { destroy(); }
    ClapInstance(const ClapInstance&) = delete;
    ClapInstance& operator=(const ClapInstance&) = delete;

    // Creates the plug-in id from factory for host (which must outlive it),
    // inits it and looks up its extensions. False with the step that failed
    // in error ("CLAP factory did not create the plug-in ID", "CLAP plug-in
    // did not initialise"); a plug-in whose init fails is destroyed at once.
    // Main thread; never on an audio path.
    bool create(const clap_plugin_factory_t& factory, const char* id, const clap_host_t* host, std::string& error);

    // The plug-in and its extensions, null until create() finds them.
    const clap_plugin_t* plugin = nullptr;
    const clap_plugin_audio_ports_t* ports = nullptr;
    const clap_plugin_params_t* params = nullptr;
    const clap_plugin_state_t* stateExtension = nullptr;
    const clap_plugin_latency_t* latency = nullptr;

    // What the plug-in accepted through the calls below.
    bool active() const { return active_; }
    bool processing() const { return processing_; }

    // activate; active() follows its answer. Main thread, while inactive.
    bool activate(double sampleRate, std::uint32_t minFrames, std::uint32_t maxFrames);
    // stop_processing first if it processes, then deactivate if active.
    // Main thread.
    void deactivate();
    // start_processing; processing() follows its answer. Audio thread,
    // while active.
    bool startProcessing();
    // stop_processing if it processes. Audio thread.
    void stopProcessing();

    // One block on the main ports (one port each way that has channels), in
    // the sample width of Sample, steady time unknown; outputs may alias
    // inputs. Answers the plug-in's status. Audio thread; allocates nothing.
    template <typename Sample>
    clap_process_status process(Sample* const* inputs, std::uint32_t inputChannels, Sample* const* outputs,
                                std::uint32_t outputChannels, std::uint32_t frames, const clap_input_events_t& events,
                                const clap_output_events_t& outEvents);

    // The state extension's save into stream (whose limits the caller
    // sets), and its load from stream; false when the plug-in answers
    // false or has no state extension. Main thread.
    bool saveState(ClapOutputStream& stream) const;
    bool loadState(ClapInputStream& stream) const;

    // Stops and deactivates (as recorded), then destroys the plug-in; later
    // calls do nothing. Main thread.
    void destroy();

private:
    bool active_ = false, processing_ = false;
};

}  // namespace hostkit
