// What a VST 2.4 host's suspend and resume do to the effect's history:
// nothing. Filter states, the state alternation and the noise states run on
// through effMainsChanged and a new rate or block size; only a new instance
// starts afresh.
#include <gtest/gtest.h>

#include "seeded_effect.h"

using namespace vst;
using testhost::SeededEffect;
using testcommon::noiseSignal;

namespace {

TEST(Vst2Lifecycle, SuspendAndResumeAroundARateChangeKeepTheHistory) {
    SeededEffect rig(171);
    rig.set({0.6f, 0.8f, 0.3f, 44100.0f});
    rig.processAndCompare(noiseSignal<float>(301, 0.5, 1), "before the suspend");
    rig.plugin->dispatch(effMainsChanged, 0, 0);
    rig.set({0.6f, 0.8f, 0.3f, 96000.0f});
    rig.plugin->dispatch(effSetBlockSize, 0, 128);
    rig.plugin->dispatch(effMainsChanged, 0, 1);
    // The model runs on from its state: no reset.
    rig.processAndCompare(noiseSignal<float>(257, 0.5, 2), "after the resume, at 96000 Hz");
    rig.plugin->dispatch(effMainsChanged, 0, 0);
    rig.plugin->dispatch(effMainsChanged, 0, 1);
    rig.processAndCompare(noiseSignal<double>(33, 0.5, 3), "after another suspend and resume");
}

}  // namespace
