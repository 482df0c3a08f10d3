// An LV2 instance next to the test model (tests/common/model_rig.h), and on
// request the VST 2.4 build beside them, all starting from the same noise
// states: the instance is created once rand is seeded as the model's states
// were drawn.
#pragma once

#include <cstdint>
#include <memory>

#include "host_value_rules.h"
#include "lv2_world.h"
#include "model_rig.h"
#include "noise_signal.h"
#include "test_host.h"

namespace lv2host {

using testcommon::noiseSignal;
using testcommon::sameAudio;
using testcommon::StereoBuffer;

class ModelledInstance : public testcommon::ModelRig<ModelledInstance, Instance, testhost::Effect> {
public:
    // The instance at rate, activated.
    ModelledInstance(double rate, unsigned seed) : ModelRig(seed, static_cast<float>(rate)) {
        plugin = std::make_unique<Instance>(rate);
        plugin->activate();
    }

    // A control port holding a value that is not finite is read as the default.
    static float stored(float value) { return model::fromPlainValue(value); }

    // The three control ports, read by the next run.
    void apply(const model::Settings& s) {
        controls[0] = s.input;
        controls[1] = s.treble;
        controls[2] = s.bass;
    }

    // One run with every port connected.
    bool runBlock(float* inL, float* inR, float* outL, float* outR, std::uint32_t frames) {
        plugin->connectAll(controls, inL, inR, outL, outR);
        plugin->run(frames);
        return true;
    }

    float controls[3] = {0.5f, 0.5f, 0.5f};
};

}  // namespace lv2host
