// The current parameter values, shared between the host's threads.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "host_values.h"
#include "parameter_table.h"
#include "tone_chain.h"

namespace tonnerell3::core {

class ParameterValues {
public:
    // Every value at its table default.
    ParameterValues() noexcept;

    // Stores value unchanged at index; false (nothing stored) outside the
    // table. For values already accepted (copies between value sets). Any
    // thread; lock-free, allocates nothing.
    bool set(std::int32_t index, float value) noexcept;
    // Stores every value of other, each read and written whole. Any thread;
    // lock-free, allocates nothing.
    void copyFrom(const ParameterValues& other) noexcept;
    // Stores the value a host handed over from source, as acceptedValue
    // makes it (a non-finite value stores the default); false (nothing
    // stored) outside the table. Every shell stores host values through
    // this. Any thread; lock-free, allocates nothing.
    bool storeFromHost(std::int32_t index, double value, ValueSource source) noexcept;
    // The value at index; 0 outside the table. Any thread; lock-free.
    float get(std::int32_t index) const noexcept;
    // All values, each read once, for one processing call. Audio thread.
    dsp::ToneSettings snapshot() const noexcept;

private:
    // Single aligned 32-bit floats, written and read whole; a change is seen
    // from the next processing call.
    std::array<std::atomic<float>, kNumParameters> values;
};

static_assert(std::atomic<float>::is_always_lock_free, "parameter values are shared without a lock");
static_assert(sizeof(std::atomic<float>) == sizeof(float));

}  // namespace tonnerell3::core
