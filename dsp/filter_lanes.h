// Which filter loop the chain runs: two lanes (one frame's channels, SSE2)
// or, on 64-bit x86 Linux where the processor and the system have AVX, four
// (two frames, one per state set). Both give the same bits: the same IEEE
// double operations in the same order, no fused multiply-add.
#pragma once

// Linux only: GCC's Windows builds cannot keep AVX spills aligned on the
// stack, and the 32-bit builds keep to SSE2.
#if defined(__x86_64__) && defined(__linux__) && defined(__GNUC__)
#define TONNERELL3_FOUR_LANE_FILTERS 1
#else
#define TONNERELL3_FOUR_LANE_FILTERS 0
#endif

namespace tonnerell3::dsp {

// Whether this build and this processor can run the four-lane loop.
// Any thread; never changes.
bool fourLaneFiltersAvailable() noexcept;

// Lets the chain use the four-lane loop where available (the default) or
// keeps it on the two-lane one, for every chain of the process: tests run
// both loops on one machine this way. Any thread, but not while a chain
// runs if both loops are to be checked apart.
void allowFourLaneFilters(bool allowed) noexcept;

// Whether chains run the four-lane loop now. Any thread; allocates nothing.
bool fourLaneFilters() noexcept;

}  // namespace tonnerell3::dsp
