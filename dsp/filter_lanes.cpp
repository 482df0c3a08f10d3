#include "filter_lanes.h"

#include <atomic>

namespace tonnerell3::dsp {

namespace {

bool processorHasFourLanes() noexcept {
#if TONNERELL3_FOUR_LANE_FILTERS
    // libgcc's check counts AVX only where the system saves the upper halves.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx");
#else
    return false;
#endif
}

const bool kAvailable = processorHasFourLanes();
std::atomic<bool> allowed{true};

}  // namespace

bool fourLaneFiltersAvailable() noexcept { return kAvailable; }

void allowFourLaneFilters(bool allow) noexcept { allowed.store(allow, std::memory_order_relaxed); }

bool fourLaneFilters() noexcept { return kAvailable && allowed.load(std::memory_order_relaxed); }

}  // namespace tonnerell3::dsp
