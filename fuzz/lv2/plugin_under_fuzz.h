// One LV2 instance driven by the fuzz input through the plug-in's
// descriptor, next to what the host expects of it: the test model of the
// chain (seeded as the instance is, and as it was seeded, for activate), the
// control values and which ports are connected. Every operation checks the
// invariants that concern it.
#pragma once

#include <cstdint>

#include <lv2/core/lv2.h>

#include "byte_reader.h"
#include "fuzz_operations.h"
#include "guarded_buffer.h"
#include "tone_model.h"

namespace fuzzing::lv2_target {

class PluginUnderFuzz {
public:
    explicit PluginUnderFuzz(const LV2_Descriptor& descriptor) : descriptor_(descriptor) {}
    ~PluginUnderFuzz() { destroy(); }
    PluginUnderFuzz(const PluginUnderFuzz&) = delete;
    PluginUnderFuzz& operator=(const PluginUnderFuzz&) = delete;

    bool alive() const { return handle_ != nullptr; }
    // The operation of kind (fuzz_operations.h), reading its arguments from in.
    void perform(OperationKind kind, ByteReader& in);
    // Nothing to read back: LV2 has no call that reports the instance's
    // state, so each operation checks all it can see.
    void checkInvariants() const {}

private:
    // One for each kind, defined with what it checks in plugin_under_fuzz.cpp.
    template <OperationKind kind>
    void operation(ByteReader& in);
    // cleanup, after deactivate when active.
    void destroy();
    void deactivate();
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

}  // namespace fuzzing::lv2_target
