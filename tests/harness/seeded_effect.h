// A VST 2.4 effect instance next to the test's own model of it, both
// starting from the same noise states (tests/common/model_rig.h).
#pragma once

#include <cstdint>

#include "host_value_rules.h"
#include "model_rig.h"
#include "noise_signal.h"
#include "test_host.h"

namespace testhost {

using testcommon::noiseSignal;
using testcommon::sameAudio;
using testcommon::StereoBuffer;

class SeededEffect : public testcommon::ModelRig<SeededEffect, Effect> {
public:
    explicit SeededEffect(unsigned seed = 1) : ModelRig(seed, 44100.0f) { plugin = std::make_unique<Effect>(); }

    // setParameter takes any finite value as it is.
    static float stored(float value) { return model::fromPlainValue(value); }

    // The three values and the rate, as a VST 2.4 host sets them before a block.
    void apply(const model::Settings& s) {
        plugin->setParameter(0, s.input);
        plugin->setParameter(1, s.treble);
        plugin->setParameter(2, s.bass);
        plugin->setSampleRate(s.sampleRate);
        expectRate(s.sampleRate);
    }

    template <typename Sample>
    bool runBlock(Sample* inL, Sample* inR, Sample* outL, Sample* outR, std::uint32_t frames) {
        plugin->process(inL, inR, outL, outR, static_cast<vst::int32>(frames));
        return true;
    }
};

}  // namespace testhost
