#include "filter_lanes.h"

#include "processor_choice.h"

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

ProcessorChoice fourLanes{processorHasFourLanes()};

}  // namespace

bool fourLaneFiltersAvailable() noexcept { return fourLanes.available(); }

void allowFourLaneFilters(bool allow) noexcept { fourLanes.allow(allow); }

bool fourLaneFilters() noexcept { return fourLanes.taken(); }

}  // namespace tonnerell3::dsp
