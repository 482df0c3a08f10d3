// Finding a VST 2.4 plug-in's entry in its loaded library, and the least a
// host callback must answer.
#pragma once

#include "aeffect.h"
#include "shared_library.h"

namespace hostkit {

// Signature of the exported entry (VSTPluginMain, or main in older plug-ins).
using Vst2Entry = vst::AEffect*(VST_CALL*)(vst::audioMasterCallback);

// VSTPluginMain, else main, else null.
Vst2Entry vst2MainEntry(const SharedLibrary& library);

// A host callback that answers audioMasterVersion with the interface version
// and 0 to everything else. Any thread; allocates nothing.
vst::intptr VST_CALL quietHostCallback(vst::AEffect* effect, vst::int32 opcode, vst::int32 index,
                                       vst::intptr value, void* ptr, float opt);

}  // namespace hostkit
