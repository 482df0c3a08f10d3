/*
 * Looks up the effect's exported entry under its two possible names and supplies a stateless host
 * callback that answers just the version request.
 */
#include "vst2_entry.h"

namespace hostkit {

Vst2Entry vst2MainEntry(const SharedLibrary& library) {
    if (const auto found = library.symbol<Vst2Entry>("VSTPluginMain")) return found;
    return library.symbol<Vst2Entry>("main");
}

vst::intptr VST_CALL quietHostCallback(vst::AEffect*, vst::int32 opcode, vst::int32, vst::intptr, void*, float) {
    return opcode == vst::audioMasterVersion ? vst::kVstVersion : 0;
}

}  // namespace hostkit
