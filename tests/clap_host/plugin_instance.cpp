/*
 * Loads the CLAP module under test once and drives single plug-in instances through the calls a
 * host makes. The path from the environment leads to the module, the module to its factory, and
 * the factory to each instance, whose constructor runs init and fetches the extensions. Audio
 * needs start() before process(), while state, load and value work on an inactive instance too.
 * The active and processing flags record how far start() came, so that stop() and the destructor
 * undo just that much.
 */
#include "plugin_instance.h"

#include <cstdlib>

#include <gtest/gtest.h>

namespace claphost {

const std::string& modulePath() {
    static const std::string path = [] {
        const char* value = std::getenv("TONNERELL3_CLAP_MODULE");
        return std::string(value != nullptr ? value : "");
    }();
    return path;
}

ClapModule& module() {
    // Aborts instead of failing one test, since the function must return a reference and no test
    // could go on without the module. The static pointer keeps the module loaded until the program
    // ends.
    static const std::unique_ptr<ClapModule> loaded = [] {
        std::string error;
        auto opened = ClapModule::open(modulePath(), error);
        if (!opened) {
            std::fprintf(stderr, "cannot load the CLAP module '%s' (TONNERELL3_CLAP_MODULE): %s\n",
                         modulePath().c_str(), error.c_str());
            std::abort();
        }
        return opened;
    }();
    return *loaded;
}

const clap_plugin_factory_t& factory() {
    const clap_plugin_factory_t* found = module().factory();
    if (found == nullptr) {
        std::fprintf(stderr, "the CLAP module has no plug-in factory\n");
        std::abort();
    }
    return *found;
}

// An early return leaves plugin null, which the destructor takes as nothing to clean up.
// ADD_FAILURE is used because GoogleTest's fatal assertions do not work in constructors.
PluginInstance::PluginInstance(const clap_plugin_factory_t& from) {
    const clap_plugin_descriptor_t* descriptor = from.get_plugin_descriptor(&from, 0);
    if (descriptor == nullptr) {
        ADD_FAILURE() << "no descriptor at index 0";
        return;
    }
    plugin = from.create_plugin(&from, host.record(), descriptor->id);
    if (plugin == nullptr) {
        ADD_FAILURE() << "create_plugin answered null";
        return;
    }
    // init has to come before the extension queries: CLAP allows get_extension only after it.
    EXPECT_TRUE(plugin->init(plugin));
    ports = static_cast<const clap_plugin_audio_ports_t*>(plugin->get_extension(plugin, CLAP_EXT_AUDIO_PORTS));
    params = static_cast<const clap_plugin_params_t*>(plugin->get_extension(plugin, CLAP_EXT_PARAMS));
    stateExtension = static_cast<const clap_plugin_state_t*>(plugin->get_extension(plugin, CLAP_EXT_STATE));
    latency = static_cast<const clap_plugin_latency_t*>(plugin->get_extension(plugin, CLAP_EXT_LATENCY));
    EXPECT_TRUE(ports && params && stateExtension && latency) << "an extension is missing";
}

PluginInstance::~PluginInstance() {
    if (plugin == nullptr) return;
    stop();
    plugin->destroy(plugin);
    // Checked after destroy, so calls made during any stage of the instance's life count. The host
    // member outlives this body, so its record is still valid while destroy runs.
    EXPECT_EQ(host.calls, 0) << "the plug-in called its host";
}

// Stopping first lets a running instance be restarted at another rate. If start_processing fails,
// active is already true, so a later stop() still deactivates.
void PluginInstance::start(double sampleRate, std::uint32_t maxFrames) {
    stop();
    active = plugin->activate(plugin, sampleRate, 1, maxFrames);
    ASSERT_TRUE(active) << "activate at " << sampleRate << " Hz";
    processing = plugin->start_processing(plugin);
    ASSERT_TRUE(processing);
}

void PluginInstance::stop() {
    // CLAP wants stop_processing before deactivate. With both flags false nothing is called, so
    // repeated stops do no harm.
    if (processing) plugin->stop_processing(plugin);
    if (active) plugin->deactivate(plugin);
    processing = active = false;
}

template <typename Sample>
clap_process_status PluginInstance::process(Sample* inL, Sample* inR, Sample* outL, Sample* outR,
                                            std::uint32_t frames, const ClapEventList* events) {
    Sample* inputs[2] = {inL, inR};
    Sample* outputs[2] = {outL, outR};
    clap_audio_buffer_t in{}, out{};
    in.channel_count = out.channel_count = 2;
    // Decided at compile time, because the pointer of the other width would not compile. That
    // pointer stays null from the initialization above.
    if constexpr (sizeof(Sample) == sizeof(float)) {
        in.data32 = inputs;
        out.data32 = outputs;
    } else {
        in.data64 = inputs;
        out.data64 = outputs;
    }
    ClapEventList none;
    ClapOutputEvents sink;
    clap_process_t data{};
    // -1 tells the plug-in that no steady time is available.
    data.steady_time = -1;
    data.frames_count = frames;
    data.audio_inputs = &in;
    data.audio_outputs = &out;
    data.audio_inputs_count = data.audio_outputs_count = 1;
    data.in_events = events != nullptr ? events->list() : none.list();
    data.out_events = &sink.output;
    const clap_process_status status = process(data);
    EXPECT_EQ(sink.pushed, 0) << "the plug-in sent events";
    return status;
}

// The template's body is visible only here, so the two sample types the tests use are instantiated
// explicitly.
template clap_process_status PluginInstance::process<float>(float*, float*, float*, float*, std::uint32_t,
                                                            const ClapEventList*);
template clap_process_status PluginInstance::process<double>(double*, double*, double*, double*, std::uint32_t,
                                                             const ClapEventList*);

std::vector<unsigned char> PluginInstance::state() {
    ClapOutputStream out;
    EXPECT_TRUE(stateExtension->save(plugin, &out.stream));
    return out.bytes;
}

// The answer is returned unchecked, because tests also load bytes that must be refused.
bool PluginInstance::load(const std::vector<unsigned char>& bytes) {
    ClapInputStream in(bytes);
    return stateExtension->load(plugin, &in.stream);
}

double PluginInstance::value(clap_id id) {
    double v = -1.0;
    EXPECT_TRUE(params->get_value(plugin, id, &v)) << "get_value " << id;
    return v;
}

}  // namespace claphost
