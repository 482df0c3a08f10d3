// A code path the chain takes only where this processor has the
// instructions for it, and that tests can turn off to check the other path
// on the same machine.
#pragma once

#include <atomic>

namespace tonnerell3::dsp {

class ProcessorChoice {
public:
    explicit ProcessorChoice(bool available) noexcept : available_(available) {}

    // Whether this build and this processor can take the path. Any thread.
    bool available() const noexcept { return available_; }
    // Lets chains take it where available (the default) or keeps them off it. Any thread.
    void allow(bool allowed) noexcept { allowed_.store(allowed, std::memory_order_relaxed); }
    // Whether chains take it now. Any thread; allocates nothing.
    bool taken() const noexcept { return available_ && allowed_.load(std::memory_order_relaxed); }

private:
    const bool available_;
    std::atomic<bool> allowed_{true};
};

}  // namespace tonnerell3::dsp
