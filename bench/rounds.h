// Rounds of a timed case: the same frames through the effect, then through
// both floor orders, one right after the other (figures.h takes their
// medians). Shared by the benchmark and the plain timing program.
#pragma once

#include <chrono>
#include <cstddef>
#include <vector>

#include "bench_settings.h"
#include "call_arguments.h"
#include "figures.h"

namespace bench {

// Frames per round; every block size divides it.
inline constexpr std::size_t kRoundFrames = 8192;

// ns per frame of step(first frame) over the blocks of one round from first.
template <typename Step>
double timeRound(std::size_t first, int block, Step&& step) {
    const auto begin = std::chrono::steady_clock::now();
    for (std::size_t done = 0; done < kRoundFrames; done += static_cast<std::size_t>(block)) step(first + done);
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(end - begin).count() / static_cast<double>(kRoundFrames);
}

// The first frame of the round after the one from first, wrapping at the
// signal's end.
inline std::size_t nextRound(std::size_t first) {
    first += kRoundFrames;
    return first + kRoundFrames > kSignalFrames ? 0 : first;
}

// Times both floor orders over the round from first on the recorded
// arguments (frexp: the 32-bit path's calls too) into round.framewise and
// round.grouped; outL and outR hold a block.
void timeFloors(const CallArguments& arguments, bool frexp, std::size_t first, int block, std::vector<double>& outL,
                std::vector<double>& outR, PairedRound& round);

}  // namespace bench
