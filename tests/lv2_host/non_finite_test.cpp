// Control port values that are not finite, or far out of range: each run
// uses a non-finite value as the parameter's default and any finite one as
// it is, and never writes to the port, whose memory is the host's.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "modelled_instance.h"

namespace lv2host {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(Lv2NonFinite, EachControlUsesTheDefaultForANonFiniteValueAndLeavesThePortAlone) {
    const struct {
        const char* name;
        float value;
    } values[] = {{"NaN", kNaN}, {"+inf", kInf}, {"-inf", -kInf}, {"1e30", 1e30f}, {"2.0", 2.0f}, {"-0.25", -0.25f}};
    for (const auto& c : values) {
        for (std::uint32_t port = kInput; port <= kBass; ++port) {
            const std::string what = std::string(c.name) + " on control " + std::to_string(port);
            ModelledInstance lv2(44100.0, 140 + port);
            lv2.set({0.3f, 0.7f, 0.6f});
            lv2.processAndCompare(noiseSignal<float>(17, 0.6f, 1), what + ", before");
            float next[3] = {0.3f, 0.7f, 0.6f};
            next[port] = c.value;
            lv2.set({next[0], next[1], next[2]});
            lv2.processAndCompare(noiseSignal<float>(64, 0.6f, 2), what);
            lv2.processAndCompare(noiseSignal<float>(9, 0.6f, 3), what + ", next run", true);
            EXPECT_TRUE(model::sameBits(lv2.controls[port], c.value)) << what << ": the port was written to";
            // A good value after it is used as it comes.
            next[port] = 0.8f;
            lv2.set({next[0], next[1], next[2]});
            lv2.processAndCompare(noiseSignal<float>(33, 0.6f, 4), what + ", then 0.8");
        }
    }
}

}  // namespace
}  // namespace lv2host
