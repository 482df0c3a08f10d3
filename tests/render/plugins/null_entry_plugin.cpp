// A plug-in library whose entry declines to create an effect, as a plug-in
// does when it cannot start; the host must report it and stop.
#include "aeffect.h"

extern "C" __attribute__((visibility("default"))) vst::AEffect* VSTPluginMain(vst::audioMasterCallback) {
    return nullptr;
}
