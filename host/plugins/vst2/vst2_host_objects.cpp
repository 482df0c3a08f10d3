#include "plugins/vst2/vst2_host_objects.h"

#include <cstring>
#include <string_view>

#include "cli/errors.h"
#include "text.h"

namespace render {
namespace {

constexpr const char* kHostVendor = "mossglider";
constexpr vst::intptr kHostVersion = 1000;

const HostContext& contextOf(const vst::AEffect* effect) {
    static const HostContext defaults;
    if (effect == nullptr || effect->user == nullptr) return defaults;
    return *static_cast<const HostContext*>(effect->user);
}

// Host capabilities the tool has: it brackets rendering with
// effStartProcess/effStopProcess, and offers nothing else (no time info, no
// MIDI, no window).
vst::intptr hostCanDo(const char* text) {
    if (text == nullptr) return 0;
    const std::string_view capability(text);
    return capability == "startStopProcess" ? 1 : 0;
}

}  // namespace

vst::intptr VST_CALL hostCallback(vst::AEffect* effect, vst::int32 opcode, vst::int32, vst::intptr, void* ptr, float) {
    switch (opcode) {
        case vst::audioMasterVersion:
            return vst::kVstVersion;
        case vst::audioMasterGetSampleRate:
            return static_cast<vst::intptr>(contextOf(effect).sampleRate);
        case vst::audioMasterGetBlockSize:
            return contextOf(effect).blockSize;
        case vst::audioMasterGetCurrentProcessLevel:
            return vst::kVstProcessLevelOffline;
        case vst::audioMasterGetVendorString:
            if (ptr == nullptr) return 0;
            vst::boundedCopy(static_cast<char*>(ptr), kHostVendor, vst::kVstMaxVendorStrLen);
            return 1;
        case vst::audioMasterGetProductString:
            if (ptr == nullptr) return 0;
            vst::boundedCopy(static_cast<char*>(ptr), kToolName, vst::kVstMaxProductStrLen);
            return 1;
        case vst::audioMasterGetVendorVersion:
            return kHostVersion;
        case vst::audioMasterGetLanguage:
            return vst::kVstLangEnglish;
        case vst::audioMasterCanDo:
            return hostCanDo(static_cast<const char*>(ptr));
        default:
            // Automation, idle, I/O and display notices need no answer from an
            // offline host; time info is not offered (null).
            return 0;
    }
}

}  // namespace render
