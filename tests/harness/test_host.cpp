/*
 * Creates effects by looking up a named entry in the library opened on first use and calling it
 * with the static recording callback, then hands stereo blocks on as two-element channel arrays.
 */
#include "test_host.h"

#include <cstdio>
#include <cstdlib>

#include "environment.h"

namespace testhost {

// Shared by the whole program: a changed answer stays for every later effect until it is set back.
vst::intptr HostCallback::versionAnswer = vst::kVstVersion;
std::vector<HostCall> HostCallback::calls;

vst::intptr VST_CALL HostCallback::callback(vst::AEffect* effect, vst::int32 opcode, vst::int32 index,
                                            vst::intptr value, void*, float) {
    // Recorded before answering, for every opcode; the list grows until a test clears it.
    calls.push_back({effect, opcode, index, value});
    return opcode == vst::audioMasterVersion ? versionAnswer : 0;
}

const std::string& pluginPath() {
    static const std::string path = testcommon::environmentPath("TONNERELL3_PLUGIN");
    return path;
}

hostkit::SharedLibrary& pluginLibrary() {
    return testcommon::openedOnce<hostkit::SharedLibrary>(pluginPath(), "TONNERELL3_PLUGIN");
}

namespace {

// Aborts on a missing entry because the constructor calls the result at once.
hostkit::Vst2Entry entryNamed(const char* entryName) {
    const auto entry = pluginLibrary().symbol<hostkit::Vst2Entry>(entryName);
    if (entry == nullptr) {
        std::fprintf(stderr, "plug-in has no entry %s\n", entryName);
        std::abort();
    }
    return entry;
}

}  // namespace

Effect::Effect(const char* entryName) : Vst2Instance(entryNamed(entryName)(&HostCallback::callback)) {}

void Effect::process(float* inL, float* inR, float* outL, float* outR, vst::int32 frames) const {
    float* inputs[2] = {inL, inR};
    float* outputs[2] = {outL, outR};
    // Three arguments select the inherited overload, which the using declaration in the class
    // keeps visible.
    process(inputs, outputs, frames);
}

void Effect::process(double* inL, double* inR, double* outL, double* outR, vst::int32 frames) const {
    double* inputs[2] = {inL, inR};
    double* outputs[2] = {outL, outR};
    process(inputs, outputs, frames);
}

}  // namespace testhost
