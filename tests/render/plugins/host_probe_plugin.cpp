// A minimal plug-in that reports what the host answers: when asked for its
// chunk it puts the usual host queries to the host callback and hands the
// answers back as text, so a preset saved by the host shows them.
#include <cstring>
#include <string>

#include "aeffect.h"

namespace {

// VSTPluginMain stores this before it returns the effect, so ask and askText can use it from the
// first dispatcher call on.
vst::audioMasterCallback host = nullptr;
// Outlives the dispatcher call because the host gets a pointer into it; the next chunk request
// replaces the text and ends that pointer's validity.
std::string answers;

std::string ask(vst::AEffect* effect, const char* name, vst::int32 opcode, void* ptr = nullptr) {
    return std::string(name) + "=" + std::to_string(host(effect, opcode, 0, 0, ptr, 0.0f)) + "\n";
}

std::string askText(vst::AEffect* effect, const char* name, vst::int32 opcode) {
    // Zeroed, so a host that writes nothing leaves an empty, terminated string and the line ends
    // after the number and a space.
    char text[256] = {};
    const vst::intptr answer = host(effect, opcode, 0, 0, text, 0.0f);
    return std::string(name) + "=" + std::to_string(answer) + " " + text + "\n";
}

vst::intptr VST_CALL dispatcher(vst::AEffect* effect, vst::int32 opcode, vst::int32, vst::intptr, void* ptr, float) {
    if (opcode != vst::effGetChunk) return 0;
    // Writable arrays, because a string literal does not convert to the void* that ask takes.
    char startStop[] = "startStopProcess";
    char unknownCapability[] = "somethingNoHostDoes";
    // The concatenation fixes the order of the lines, but C++ leaves open the order in which the
    // host receives the queries.
    answers = ask(effect, "version", vst::audioMasterVersion) +
              ask(effect, "sampleRate", vst::audioMasterGetSampleRate) +
              ask(effect, "blockSize", vst::audioMasterGetBlockSize) +
              ask(effect, "processLevel", vst::audioMasterGetCurrentProcessLevel) +
              askText(effect, "vendor", vst::audioMasterGetVendorString) +
              askText(effect, "product", vst::audioMasterGetProductString) +
              ask(effect, "vendorVersion", vst::audioMasterGetVendorVersion) +
              ask(effect, "canDoStartStop", vst::audioMasterCanDo, startStop) +
              ask(effect, "canDoUnknown", vst::audioMasterCanDo, unknownCapability) +
              ask(effect, "time", vst::audioMasterGetTime) + ask(effect, "unknownRequest", 9999);
    *static_cast<void**>(ptr) = answers.data();
    // The size leaves out the terminating null, so the saved chunk is the text alone.
    return static_cast<vst::intptr>(answers.size());
}

void VST_CALL processReplacing(vst::AEffect*, float**, float**, vst::int32) {}
void VST_CALL setParameter(vst::AEffect*, vst::int32, float) {}
float VST_CALL getParameter(vst::AEffect*, vst::int32) { return 0.0f; }

vst::AEffect effect;

}  // namespace

extern "C" __attribute__((visibility("default"))) vst::AEffect* VSTPluginMain(vst::audioMasterCallback callback) {
    host = callback;
    // Fields not set below stay zero, numParams among them, which is why the parameter functions
    // can be empty.
    std::memset(&effect, 0, sizeof effect);
    effect.magic = vst::kEffectMagic;
    effect.dispatcher = dispatcher;
    effect.setParameter = setParameter;
    effect.getParameter = getParameter;
    effect.processReplacing = processReplacing;
    effect.numInputs = 2;
    effect.numOutputs = 2;
    effect.flags = vst::effFlagsCanReplacing | vst::effFlagsProgramChunks;
    effect.ioRatio = 1.0f;
    return &effect;
}
