#include "plugin_identity.h"

#include "identity.h"
#include <clap/plugin-features.h>

namespace tonnerell3::clap_shell {

namespace {

const char* kFeatures[] = {CLAP_PLUGIN_FEATURE_AUDIO_EFFECT, CLAP_PLUGIN_FEATURE_EQUALIZER,
                           CLAP_PLUGIN_FEATURE_STEREO, nullptr};

// Blank rather than null where the effect has nothing to say: some hosts
// print the fields without checking them.
const clap_plugin_descriptor_t kDescriptor{
    CLAP_VERSION_INIT,
    kPluginId,
    core::kEffectName,
    core::kVendor,
    "",
    "",
    "",
    core::kVersionString,
    "Stereo tone control: input saturation, treble and bass",
    kFeatures,
};

}  // namespace

const clap_plugin_descriptor_t& descriptor() noexcept { return kDescriptor; }

}  // namespace tonnerell3::clap_shell
