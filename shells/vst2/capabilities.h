// What the effect can be used as, in the canDo texts VST 2.4 hosts ask
// about (a stereo insert or send with two inputs and two outputs).
#pragma once

#include <array>
#include <string_view>

namespace tonnerell3::vst2_shell {

inline constexpr std::array<std::string_view, 3> kCapabilities{"plugAsChannelInsert", "plugAsSend", "x2in2out"};

// True when text is exactly one of kCapabilities; a null text is the empty
// text. Any thread; allocates nothing.
constexpr bool hasCapability(const char* text) noexcept {
    const std::string_view asked = text != nullptr ? std::string_view(text) : std::string_view();
    for (std::string_view capability : kCapabilities)
        if (capability == asked) return true;
    return false;
}

}  // namespace tonnerell3::vst2_shell
