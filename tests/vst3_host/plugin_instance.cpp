/*
 * Opens the module under test on first use and keeps it, its factory and its first class's
 * identifier in function statics that the instances share. Each one builds on the one before, so
 * asking for the class identifier is enough to load the module. A failure to get the factory or
 * the class ends the program, since no test could go on.
 */
#include "plugin_instance.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "environment.h"
#include "memory_stream.h"

namespace vst3host {

using namespace vst3;

const std::string& modulePath() {
    static const std::string path = testcommon::environmentPath("TONNERELL3_VST3_MODULE");
    return path;
}

Vst3Module& module() { return testcommon::openedOnce<Vst3Module>(modulePath(), "TONNERELL3_VST3_MODULE"); }

IPluginFactory& factory() {
    static IPluginFactory* held = [] {
        IPluginFactory* f = module().factory();
        if (f == nullptr) {
            std::fprintf(stderr, "GetPluginFactory answered null\n");
            std::abort();
        }
        return f;
    }();
    return *held;
}

const int8* classId() {
    // Static because the returned pointer points into it.
    static PClassInfo info = [] {
        PClassInfo i{};
        if (factory().getClassInfo(0, &i) != kResultOk) {
            std::fprintf(stderr, "getClassInfo(0) failed\n");
            std::abort();
        }
        return i;
    }();
    return info.cid;
}

PluginInstance::PluginInstance() {
    std::string error;
    if (!create(factory(), classId(), &hostContext, error) || controller == nullptr || separateController()) {
        // A constructor cannot return a failure, and a test going on would use null roles; the
        // message is recorded before the abort.
        ADD_FAILURE() << (error.empty() ? "the component is not its own controller" : error);
        std::abort();
    }
}

PluginInstance::~PluginInstance() {
    // Closing must happen here and not be left to the base class: hostContext is a member,
    // destroyed before the base destructor runs, and the plug-in may hold references to it until
    // closed.
    EXPECT_EQ(close(), 0u) << "the last release destroys the instance";
    EXPECT_EQ(hostContext.references, 1u) << "the context's references are given back";
}

tresult PluginInstance::setup(double sampleRate, int32 size, int32 maxBlock) {
    const tresult result = setupProcessing({kRealtime, size, maxBlock, sampleRate});
    if (result == kResultOk) sampleSize = size;
    return result;
}

tresult PluginInstance::activate() {
    const tresult result = setActive(true);
    // Processing starts only if activation succeeded; otherwise the caller gets the activation's
    // own result.
    return result != kResultOk ? result : setProcessing(true);
}

std::vector<unsigned char> PluginInstance::state() {
    MemoryStream stream;
    EXPECT_EQ(component->getState(&stream), kResultOk);
    // Back at one, the count shows that getState kept no reference to this local stream.
    EXPECT_EQ(stream.references, 1u);
    return stream.bytes;
}

tresult PluginInstance::setState(const std::vector<unsigned char>& bytes) {
    MemoryStream stream(bytes);
    return component->setState(&stream);
}

}  // namespace vst3host
