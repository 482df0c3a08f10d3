// The module under test (the path in TONNERELL3_CLAP_MODULE) and one
// instance of its plug-in, reached the way a host reaches it: the factory's
// create_plugin with the descriptor's id, init, and the extensions by their
// ids; destroyed (after deactivate) when the handle goes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "clap_instance.h"
#include "clap_module.h"
#include "host_objects.h"

namespace claphost {

using hostkit::ClapEventList;
using hostkit::ClapHost;
using hostkit::ClapInputStream;
using hostkit::ClapModule;
using hostkit::ClapOutputEvents;
using hostkit::ClapOutputStream;

// The module under test: the path in TONNERELL3_CLAP_MODULE.
const std::string& modulePath();

// The module under test, loaded once for the program (tests that unload it
// open their own).
ClapModule& module();
const clap_plugin_factory_t& factory();

// The host kit's instance of the module's first plug-in, made for the test
// program's host record: its pointers for raw calls, and the calls the
// tests make in the order a host makes them.
class PluginInstance : public hostkit::ClapInstance {
public:
    // Creates and initializes one instance and finds its four extensions;
    // the test fails when any step fails.
    explicit PluginInstance(const clap_plugin_factory_t& from = factory());
    // Deactivates and destroys it; the plug-in must not have called its host.
    ~PluginInstance();

    // activate, then start_processing; both must succeed.
    void start(double sampleRate, std::uint32_t maxFrames = 8192);
    // stop_processing, then deactivate.
    void stop() { deactivate(); }

    // One block of two channels on one port each way, in the sample width of
    // Sample; outputs may alias inputs. The plug-in must send no events.
    template <typename Sample>
    clap_process_status process(Sample* inL, Sample* inR, Sample* outL, Sample* outR, std::uint32_t frames,
                                const ClapEventList* events = nullptr);
    clap_process_status process(const clap_process_t& data) { return plugin->process(plugin, &data); }

    // The state as save writes it, and load from bytes.
    std::vector<unsigned char> state();
    bool load(const std::vector<unsigned char>& bytes);
    double value(clap_id id);

    ClapHost host;
};

}  // namespace claphost
