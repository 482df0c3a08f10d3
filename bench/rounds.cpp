/*
 * Times the two floor orders back to back over the same frames, handing each block of a round to
 * floorCalls.
 */
#include "rounds.h"

#include "floor_calls.h"

namespace bench {

void timeFloors(const CallArguments& arguments, bool frexp, std::size_t first, int block, std::vector<double>& outL,
                std::vector<double>& outR, PairedRound& round) {
    // The calls' results summed where the compiler cannot drop them.
    volatile double sink = 0.0;
    // The position at moves through the recorded arguments, while each block overwrites outL and
    // outR from their start.
    const auto floorRound = [&](FloorOrder order) {
        return timeRound(first, block, [&](std::size_t at) {
            sink = sink + floorCalls(order, frexp, arguments, at, block, outL.data(), outR.data());
        });
    };
    round.framewise = floorRound(FloorOrder::Framewise);
    round.grouped = floorRound(FloorOrder::Grouped);
}

}  // namespace bench
