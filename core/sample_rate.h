// The sample rate a host hands over, the same in every plug-in format: kept
// as a 32-bit float, as a VST 2.4 host hands it, so that every format
// designs the filters from the same number as the VST 2.4 build and renders
// its bits.
#pragma once

#include <cmath>
#include <optional>

namespace tonnerell3::core {

// rate as the effect keeps it. Any thread.
constexpr float keptRate(double rate) noexcept { return static_cast<float>(rate); }

// The kept rate, for formats whose set-up may refuse a rate: nothing unless
// it is a positive finite number. Any thread.
inline std::optional<float> acceptedRate(double rate) noexcept {
    const float kept = keptRate(rate);
    if (!(std::isfinite(kept) && kept > 0.0f)) return std::nullopt;
    return kept;
}

}  // namespace tonnerell3::core
