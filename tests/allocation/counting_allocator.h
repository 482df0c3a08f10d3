// A stand-in for the C library's allocator in a test program (the plug-in's
// operator new ends there too): while counting is set it counts allocations
// and frees, and it can make one chosen allocation fail.
#pragma once

#include <atomic>

namespace allocation {

extern std::atomic<bool> counting;
extern std::atomic<long> allocations;  // counted allocations, the index failAt refers to
extern std::atomic<long> frees;
extern std::atomic<long> live;    // successful allocations minus frees while counting
extern std::atomic<long> failAt;  // index of the counted allocation that fails, or -1

}  // namespace allocation
