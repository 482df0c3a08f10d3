// Creation of the effect for the host entry.
#pragma once

#include "../vst/audio_effect.h"

namespace tonnerell3 {

// Creates one Tonnerell3 in zeroed storage; null when memory runs out, with
// nothing left allocated. Never throws.
vst::AudioEffect* createEffectInstance(vst::audioMasterCallback audioMaster) noexcept;

}  // namespace tonnerell3
