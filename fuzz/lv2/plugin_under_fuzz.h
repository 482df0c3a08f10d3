// One LV2 instance driven by the fuzz input through the plug-in's
// descriptor, next to what the host expects of it: the test model of the
// chain (seeded as the instance is, and as it was seeded, for activate), the
// control values and which ports are connected. Every operation checks the
// invariants that concern it.
#pragma once

#include <cstdint>

#include <lv2/core/lv2.h>

#include "byte_reader.h"
#include "guarded_buffer.h"
#include "tone_model.h"

namespace fuzzing {

class Lv2UnderFuzz {
public:
    explicit Lv2UnderFuzz(const LV2_Descriptor& descriptor) : descriptor_(descriptor) {}
    ~Lv2UnderFuzz() { cleanup(); }
    Lv2UnderFuzz(const Lv2UnderFuzz&) = delete;
    Lv2UnderFuzz& operator=(const Lv2UnderFuzz&) = delete;

    bool alive() const { return handle_ != nullptr; }

    // Cleans up any instance, then instantiates at a rate from the input
    // with a seeded rand, offering no host feature.
    void instantiate(ByteReader& in);
    void cleanup();
    void activate();
    void deactivate();
    // Connects a control to its value, or leaves it unconnected (reads as
    // its default); also connects a port number the plug-in does not have.
    void connectControl(ByteReader& in);
    void setControl(ByteReader& in);
    // One run on fresh buffers in a layout from the input (separate, in
    // place, crossed, shared input, an audio port unconnected): output equals
    // the model bit for bit, is finite and bounded, and nothing outside the
    // outputs is written; with 0 frames or a port unconnected nothing at all.
    void run(ByteReader& in);
    // Controls back in [0, 1], one run of anything, then ordinary audio that
    // must not be stuck at the output limit when the rate is ordinary.
    void recover(ByteReader& in);
    void extensionData(ByteReader& in);

private:
    void runBlock(ByteReader& in, std::uint32_t frames, std::uint8_t layout, bool recoveryCheck);

    const LV2_Descriptor& descriptor_;
    LV2_Handle handle_ = nullptr;
    bool active_ = false;
    double rate_ = 0.0;
    model::State modelState_;
    model::State seededState_;  // the model as instantiated, for activate
    GuardedBuffer<float> controls_[3] = {GuardedBuffer<float>(1), GuardedBuffer<float>(1), GuardedBuffer<float>(1)};
    bool controlConnected_[3] = {false, false, false};
};

}  // namespace fuzzing
