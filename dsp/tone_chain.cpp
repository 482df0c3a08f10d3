#include "tone_chain.h"

#include <cmath>

#include "low_pass_design.h"
#include "noise.h"

namespace tonnerell3::dsp {

namespace {

constexpr double kHalfPi = 1.5707963267948966;
constexpr double kOutputLimit = 0.99999;

// Squares are written as y * y: the C library's pow(y, 2) is off by one unit
// in the last place for a few inputs, and compilers replace it by y * y in
// optimised builds only, so a literal call would split debug and release.
inline double square(double y) { return y * y; }

// Fed by the shaper (within [-1, 1]), a stable design keeps every state
// within about 1.1. A state that is not finite or beyond this limit is left
// over from a NaN or unstable design (a NaN or negative sample rate, say) and
// would hold the output at its limit long after the cause is gone.
constexpr double kRunawayState = 1e6;

void resetRunawayStates(FilterRecord& record) {
    for (int slot = kFirstStateSlot; slot < kFilterRecordSlots; ++slot)
        if (!(std::fabs(record[slot]) <= kRunawayState)) record[slot] = 0.0;
}

// The four filter updates of a frame are independent; they run as four lanes,
// treble left, treble right, bass left, bass right, so the compiler can pair
// them up.
constexpr int kLanes = 4;

struct LaneCoefficients {
    double a0[kLanes], a1[kLanes], a2[kLanes], b1[kLanes], b2[kLanes];
};

struct LaneStates {
    double z1[kLanes], z2[kLanes];
};

// Record slots of each lane's z1 within a state set (z2 follows it).
constexpr int kLaneLeftZ1 = 0, kLaneRightZ1 = 2;

LaneCoefficients loadCoefficients(const FilterRecord& treble, const FilterRecord& bass) {
    LaneCoefficients c{};
    const FilterRecord* records[kLanes] = {&treble, &treble, &bass, &bass};
    for (int k = 0; k < kLanes; ++k) {
        c.a0[k] = (*records[k])[kA0];
        c.a1[k] = (*records[k])[kA1];
        c.a2[k] = (*records[k])[kA2];
        c.b1[k] = (*records[k])[kB1];
        c.b2[k] = (*records[k])[kB2];
    }
    return c;
}

// firstSlot is kSetALeftZ1 or kSetBLeftZ1.
LaneStates loadStates(const FilterRecord& treble, const FilterRecord& bass, int firstSlot) {
    LaneStates s{};
    const FilterRecord* records[kLanes] = {&treble, &treble, &bass, &bass};
    const int offsets[kLanes] = {kLaneLeftZ1, kLaneRightZ1, kLaneLeftZ1, kLaneRightZ1};
    for (int k = 0; k < kLanes; ++k) {
        s.z1[k] = (*records[k])[firstSlot + offsets[k]];
        s.z2[k] = (*records[k])[firstSlot + offsets[k] + 1];
    }
    return s;
}

void storeStates(const LaneStates& s, FilterRecord& treble, FilterRecord& bass, int firstSlot) {
    FilterRecord* records[kLanes] = {&treble, &treble, &bass, &bass};
    const int offsets[kLanes] = {kLaneLeftZ1, kLaneRightZ1, kLaneLeftZ1, kLaneRightZ1};
    for (int k = 0; k < kLanes; ++k) {
        (*records[k])[firstSlot + offsets[k]] = s.z1[k];
        (*records[k])[firstSlot + offsets[k] + 1] = s.z2[k];
    }
}

// Transposed direct form II, one step on each lane; y receives the outputs.
inline void filterLanes(const LaneCoefficients& c, const double (&s)[kLanes], LaneStates& z, double (&y)[kLanes]) {
    for (int k = 0; k < kLanes; ++k) {
        y[k] = c.a0[k] * s[k] + z.z1[k];
        const double z2 = z.z2[k];
        z.z1[k] = (c.a1[k] * s[k] - c.b1[k] * y[k]) + z2;
        z.z2[k] = c.a2[k] * s[k] - c.b2[k] * y[k];
    }
}

inline double shapeInput(double x, double inputGain) {
    return std::sin(std::fmax(std::fmin(x * inputGain, kHalfPi), -kHalfPi));
}

inline double shapeOutput(double u) { return std::asin(std::fmax(std::fmin(u, kOutputLimit), -kOutputLimit)); }

// Last step of a frame: dither and round on the 32-bit path; a bare noise
// step, left first, on the 64-bit path.
inline void writeOutput(float* outL, float* outR, double oL, double oR, const ToneState& state) {
    *outL = ditherToFloat(oL, state.noiseStateL);
    *outR = ditherToFloat(oR, state.noiseStateR);
}

inline void writeOutput(double* outL, double* outR, double oL, double oR, const ToneState& state) {
    stepNoise(state.noiseStateL);
    stepNoise(state.noiseStateR);
    *outL = oL;
    *outR = oR;
}

template <typename Sample>
void runChain(const Sample* const* inputs, Sample* const* outputs, std::int32_t frames, const BlockGains& gains,
              const ToneState& state) {
    if (frames <= 0 || inputs == nullptr || outputs == nullptr) return;
    const Sample* inL = inputs[0];
    const Sample* inR = inputs[1];
    Sample* outL = outputs[0];
    Sample* outR = outputs[1];
    if (inL == nullptr || inR == nullptr || outL == nullptr || outR == nullptr) return;

    const LaneCoefficients coefficients = loadCoefficients(state.trebleFilter, state.bassFilter);
    LaneStates setA = loadStates(state.trebleFilter, state.bassFilter, kSetALeftZ1);
    LaneStates setB = loadStates(state.trebleFilter, state.bassFilter, kSetBLeftZ1);
    bool stateSelect = state.stateSelect;

    for (std::int32_t i = 0; i < frames; ++i) {
        // 1. Read both inputs before writing anything: outputs may alias them.
        double xL = static_cast<double>(inL[i]);
        double xR = static_cast<double>(inR[i]);
        // 2. Tiny-input guard, on the states as the previous frame left them.
        xL = replaceTinyInput(xL, state.noiseStateL);
        xR = replaceTinyInput(xR, state.noiseStateR);
        // 3. Input gain and sine shaper.
        const double sL = shapeInput(xL, gains.input);
        const double sR = shapeInput(xR, gains.input);
        // 4-5. Both low-passes on the state set of this frame.
        LaneStates& set = stateSelect ? setA : setB;
        const double shaped[kLanes] = {sL, sR, sL, sR};
        double lowPassed[kLanes];
        filterLanes(coefficients, shaped, set, lowPassed);
        // 6. The next frame uses the other set.
        stateSelect = !stateSelect;
        // 7. Band mix: bass low-pass plus shaped-minus-treble-low-pass.
        const double uL = lowPassed[2] * gains.bass + (sL - lowPassed[0]) * gains.treble;
        const double uR = lowPassed[3] * gains.bass + (sR - lowPassed[1]) * gains.treble;
        // 8. Output clamp and arcsine shaper.
        const double oL = shapeOutput(uL);
        const double oR = shapeOutput(uR);
        // 9. Output step of this width.
        writeOutput(&outL[i], &outR[i], oL, oR, state);
    }

    storeStates(setA, state.trebleFilter, state.bassFilter, kSetALeftZ1);
    storeStates(setB, state.trebleFilter, state.bassFilter, kSetBLeftZ1);
    state.stateSelect = stateSelect;
}

}  // namespace

BlockGains startBlock(const ToneSettings& settings, double trebleSampleRate, double bassSampleRate,
                      const ToneState& state) noexcept {
    resetRunawayStates(state.trebleFilter);
    resetRunawayStates(state.bassFilter);

    BlockGains gains{};
    gains.input = square(2.0 * static_cast<double>(settings.inputValue));

    gains.treble = square(2.0 * static_cast<double>(settings.trebleValue));
    const double trebleCorner = gains.treble * 2000.0 + 200.0;
    designLowPass(trebleCorner, trebleSampleRate, state.trebleFilter);

    const double bass = static_cast<double>(settings.bassValue);
    gains.bass = square(2.0 * bass);
    const double bassCorner = square(2.0 * (1.0 - bass)) * 2000.0 + 200.0;
    designLowPass(bassCorner, bassSampleRate, state.bassFilter);
    return gains;
}

void runFrames(const float* const* inputs, float* const* outputs, std::int32_t frames, const BlockGains& gains,
               const ToneState& state) noexcept {
    runChain(inputs, outputs, frames, gains, state);
}

void runFrames(const double* const* inputs, double* const* outputs, std::int32_t frames, const BlockGains& gains,
               const ToneState& state) noexcept {
    runChain(inputs, outputs, frames, gains, state);
}

}  // namespace tonnerell3::dsp
