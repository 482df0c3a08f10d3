#include "low_pass_design.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace tonnerell3::dsp {

namespace {
// Q = 1/sqrt(3), a second-order Bessel response, used exactly as written to
// eleven decimals (not computed). See tone_chain.h, step D2.
constexpr double kResonanceValue = 0.57735026919;
constexpr double kPi = 3.141592653589793;
// Keeps tan(f * pi) finite and the design stable short of Nyquist.
constexpr double kMaxDesignFrequency = 0.45;
}  // namespace

void designLowPass(double cornerHz, double sampleRateHz, FilterRecord& record) noexcept {
    // D1. An infinite quotient (rate 0) is capped; a NaN one fails the test and stays.
    double f = cornerHz / sampleRateHz;
    if (f > kMaxDesignFrequency) f = kMaxDesignFrequency;
    record[kDesignFrequency] = f;
    // D2.
    record[kResonance] = kResonanceValue;

    // D3-D5.
    const double K = std::tan(f * kPi);
    const double V = K / kResonanceValue;  // a division, not a reciprocal product
    const double K2 = K * K;
    const double N = 1.0 / ((V + 1.0) + K2);

    // D6. a are the numerator, b the denominator (see tone_chain.h).
    const double a0 = K2 * N;
    record[kA0] = a0;
    record[kA1] = a0 + a0;
    record[kA2] = a0;
    record[kB1] = ((K2 - 1.0) + (K2 - 1.0)) * N;
    record[kB2] = ((1.0 - V) + K2) * N;
}

void designLowPass(double cornerHz, double sampleRateHz, FilterRecord& record, LastDesign& last) noexcept {
    // By bits: a NaN rate repeats as well, and -0 is not 0.
    const auto same = [](double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); };
    if (last.valid && same(cornerHz, last.cornerHz) && same(sampleRateHz, last.sampleRateHz)) {
        for (int slot = 0; slot < kFirstStateSlot; ++slot) record[slot] = last.slots[slot];
        return;
    }
    designLowPass(cornerHz, sampleRateHz, record);
    last.valid = true;
    last.cornerHz = cornerHz;
    last.sampleRateHz = sampleRateHz;
    for (int slot = 0; slot < kFirstStateSlot; ++slot) last.slots[slot] = record[slot];
}

}  // namespace tonnerell3::dsp
