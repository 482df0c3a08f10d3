// The streams the tool hands to a VST3 component's getState: the host kit's
// memory stream, held to the largest chunk the tool takes, so that a state
// beyond it is refused while written instead of filling memory first.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "plugins/effect.h"
#include "plugins/vst3/vst3_host_objects.h"

namespace render {
namespace {

struct WriteCase {
    std::size_t already;  // bytes written before
    std::size_t more;     // bytes of the next write
    bool refused;
};

class StateStreamWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(StateStreamWrite, HoldsAtMostTheLargestChunk) {
    const WriteCase& c = GetParam();
    hostkit::MemoryStream stream = stateStream();
    std::vector<unsigned char> bytes(std::max(c.already, c.more), 0x5A);
    vst3::int32 written = -1;
    if (c.already > 0) {
        ASSERT_EQ(stream.write(bytes.data(), static_cast<vst3::int32>(c.already), &written), vst3::kResultOk);
    }
    const vst3::tresult result = stream.write(bytes.data(), static_cast<vst3::int32>(c.more), &written);
    EXPECT_EQ(result, c.refused ? vst3::kOutOfMemory : vst3::kResultOk);
    EXPECT_EQ(stream.overflowed, c.refused);
    EXPECT_EQ(stream.bytes.size(), c.refused ? c.already : c.already + c.more);
}

INSTANTIATE_TEST_SUITE_P(Sizes, StateStreamWrite,
                         ::testing::Values(WriteCase{0, kLargestChunk, false}, WriteCase{0, kLargestChunk + 1, true},
                                           WriteCase{kLargestChunk - 3, 3, false},
                                           WriteCase{kLargestChunk - 3, 4, true}));

TEST(StateStream, ReadsTheBytesItWasGivenWhole) {
    // Reading is not held: a chunk file at the limit goes to setState as it is.
    std::vector<unsigned char> bytes(kLargestChunk, 0x33);
    bytes.back() = 0x44;
    hostkit::MemoryStream stream = stateStream(bytes);
    std::vector<unsigned char> read(kLargestChunk + 1);
    vst3::int32 count = 0;
    ASSERT_EQ(stream.read(read.data(), static_cast<vst3::int32>(read.size()), &count), vst3::kResultOk);
    EXPECT_EQ(count, static_cast<vst3::int32>(kLargestChunk));
    EXPECT_EQ(read[kLargestChunk - 1], 0x44);
}

}  // namespace
}  // namespace render
