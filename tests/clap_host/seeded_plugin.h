// A CLAP instance next to the test model and the VST 2.4 build, all three
// starting from the same noise states (tests/common/model_rig.h),
// processing the same blocks: every output sample of the CLAP build is
// checked bit for bit against both.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>

#include "host_value_rules.h"
#include "model_rig.h"
#include "noise_signal.h"
#include "plugin_instance.h"
#include "test_host.h"

namespace claphost {

using testcommon::noiseSignal;
using testcommon::sameAudio;
using testcommon::StereoBuffer;

// What a faulty host or a corrupt state may hand over.
inline constexpr float kInf = std::numeric_limits<float>::infinity();
inline constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class SeededPlugin : public testcommon::ModelRig<SeededPlugin, PluginInstance, testhost::Effect> {
public:
    explicit SeededPlugin(unsigned seed = 1, double rate = 44100.0) : ModelRig(seed, static_cast<float>(rate)) {
        plugin = std::make_unique<PluginInstance>();
        addReference();
        plugin->start(rate);
    }

    // Value events are limited to 0..1 as doubles, like VST3's normalised values.
    static float stored(float value) { return model::fromNormalizedValue(value); }

    // The settings as value events at frame 0 of the next block, and expected.
    void set(const model::Settings& s, ClapEventList& events) {
        events.value(0, 0, s.input).value(0, 1, s.treble).value(0, 2, s.bass);
        expect(s);
    }

    template <typename Sample>
    bool runBlock(Sample* inL, Sample* inR, Sample* outL, Sample* outR, std::uint32_t frames,
                  const ClapEventList* events = nullptr) {
        return plugin->process(inL, inR, outL, outR, frames, events) == CLAP_PROCESS_CONTINUE;
    }
};

}  // namespace claphost
