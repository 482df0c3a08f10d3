// Creation of the effect for the host entry.
#pragma once

#include "audio_effect.h"

namespace tonnerell3::vst2_shell {

// Creates one Tonnerell3 in zeroed storage; null when memory runs out, with
// nothing left allocated. Never throws.
vst_base::AudioEffect* createEffectInstance(vst::audioMasterCallback audioMaster) noexcept;

}  // namespace tonnerell3::vst2_shell
