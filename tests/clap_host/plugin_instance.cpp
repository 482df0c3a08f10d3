/*
 * Loads the module under test and drives one plug-in instance for the tests, adding their checks
 * to the host kit's plain calls. The path comes from the environment, the shared module and its
 * factory follow from it, and an instance is built from a factory's first descriptor. Problems in
 * an instance are reported as test failures, whereas a missing factory ends the program. Audio
 * needs start first, and the destructor also verifies that the host was never called.
 */
#include "plugin_instance.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "environment.h"

namespace claphost {

const std::string& modulePath() {
    static const std::string path = testcommon::environmentPath("TONNERELL3_CLAP_MODULE");
    return path;
}

ClapModule& module() { return testcommon::openedOnce<ClapModule>(modulePath(), "TONNERELL3_CLAP_MODULE"); }

// Returns a reference and so has no way to report a missing factory; without one no test could
// run.
const clap_plugin_factory_t& factory() {
    const clap_plugin_factory_t* found = module().factory();
    if (found == nullptr) {
        std::fprintf(stderr, "the CLAP module has no plug-in factory\n");
        std::abort();
    }
    return *found;
}

// A constructor cannot return a failure, so it records one and leaves early; the test body still
// continues afterwards.
PluginInstance::PluginInstance(const clap_plugin_factory_t& from) {
    const clap_plugin_descriptor_t* descriptor = from.get_plugin_descriptor(&from, 0);
    if (descriptor == nullptr) {
        ADD_FAILURE() << "no descriptor at index 0";
        return;
    }
    std::string error;
    if (!create(from, descriptor->id, host.record(), error)) {
        ADD_FAILURE() << error;
        return;
    }
    EXPECT_TRUE(ports && params && stateExtension && latency) << "an extension is missing";
}

PluginInstance::~PluginInstance() {
    if (plugin == nullptr) return;
    // Destroyed here and not left to the base class, because host is a member of this class and
    // would be gone by then. It also comes before the check so that calls made during destruction
    // count.
    destroy();
    EXPECT_EQ(host.calls, 0) << "the plug-in called its host";
}

void PluginInstance::start(double sampleRate, std::uint32_t maxFrames) {
    stop();
    // A failed assertion leaves just this function, so the caller carries on with a plug-in that
    // is not processing.
    ASSERT_TRUE(activate(sampleRate, 1, maxFrames)) << "activate at " << sampleRate << " Hz";
    ASSERT_TRUE(startProcessing());
}

template <typename Sample>
clap_process_status PluginInstance::process(Sample* inL, Sample* inR, Sample* outL, Sample* outR,
                                            std::uint32_t frames, const ClapEventList* events) {
    Sample* inputs[2] = {inL, inR};
    Sample* outputs[2] = {outL, outR};
    // An empty list takes the place of a null events pointer, so the plug-in gets a valid list
    // either way.
    ClapEventList none;
    ClapOutputEvents sink;
    const clap_process_status status = ClapInstance::process(
        inputs, 2, outputs, 2, frames, *(events != nullptr ? events : &none)->list(), sink.output);
    EXPECT_EQ(sink.pushed, 0) << "the plug-in sent events";
    return status;
}

// The template's body is visible in this source alone, so both widths are instantiated here for
// the tests to link against.
template clap_process_status PluginInstance::process<float>(float*, float*, float*, float*, std::uint32_t,
                                                            const ClapEventList*);
template clap_process_status PluginInstance::process<double>(double*, double*, double*, double*, std::uint32_t,
                                                             const ClapEventList*);

std::vector<unsigned char> PluginInstance::state() {
    ClapOutputStream out;
    EXPECT_TRUE(saveState(out));
    return out.bytes;
}

bool PluginInstance::load(const std::vector<unsigned char>& bytes) {
    ClapInputStream in(bytes);
    return loadState(in);
}

double PluginInstance::value(clap_id id) {
    // Lies below the parameter range, so a failed read cannot pass for a real value.
    double v = -1.0;
    EXPECT_TRUE(params->get_value(plugin, id, &v)) << "get_value " << id;
    return v;
}

}  // namespace claphost
