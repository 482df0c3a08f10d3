// The effect's two channels in a host's list of channel buffers, the same
// in every format that hands over such lists (one in each sample width).
#pragma once

#include <cstdint>
#include <type_traits>

namespace tonnerell3::core {

// Channels the effect takes in and gives out.
inline constexpr std::int32_t kChannels = 2;

// The list of Sample's width (channels32 or channels64) when it holds at
// least kChannels of count buffers and the first two are set; null
// otherwise. Any thread; allocates nothing.
template <typename Sample>
Sample* const* stereoChannels(float* const* channels32, double* const* channels64, std::int64_t count) noexcept {
    static_assert(std::is_same_v<Sample, float> || std::is_same_v<Sample, double>);
    Sample* const* channels;
    if constexpr (std::is_same_v<Sample, float>)
        channels = channels32;
    else
        channels = channels64;
    if (count < kChannels || channels == nullptr || channels[0] == nullptr || channels[1] == nullptr) return nullptr;
    return channels;
}

}  // namespace tonnerell3::core
