// One LV2 instance of the effect: the port connections and the core's
// effect. The format's calls map onto the core here and nowhere else.
#pragma once

#include <array>
#include <cstdint>

#include "parameter_table.h"
#include "tone_effect.h"

namespace tonnerell3::lv2_shell {

class TonePlugin {
public:
    // Seeds the noise from rand, as a new VST 2.4 instance does, and keeps
    // the rate as the core does (core::keptRate). LV2's instantiation
    // threading class.
    explicit TonePlugin(double sampleRate) noexcept;

    // Records where port's data lives (null disconnects); unknown ports are
    // ignored. LV2's audio threading class: never touches the data, never
    // allocates.
    void connect(std::uint32_t port, void* data) noexcept;

    // Back to the state of a new instance: filter states, the state
    // alternation and both noise states as they were after instantiation.
    // LV2's instantiation threading class (never during run); allocates
    // nothing.
    void activate() noexcept;

    // Reads each control once, then processes frames of both channels; the
    // outputs may be the inputs. Nothing is read or written for 0 frames or
    // while an audio port is unconnected; an unconnected control, or one
    // holding a value that is not finite, reads as its default; any finite
    // value is used as it is. Audio thread; allocates, locks, throws and logs
    // nothing.
    void run(std::uint32_t frames) noexcept;

private:
    dsp::ToneSettings currentSettings() const noexcept;

    core::ToneEffect effect;
    float sampleRate;
    std::array<const float*, core::kNumParameters> controls{};
    std::array<const float*, 2> inputs{};
    std::array<float*, 2> outputs{};
};

}  // namespace tonnerell3::lv2_shell
