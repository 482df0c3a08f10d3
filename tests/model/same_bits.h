// Comparison of samples and parameter values by their bits, NaNs included.
#pragma once

#include <cstring>

namespace model {

template <typename T>
bool sameBits(T a, T b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace model
