// The test suite's own model of the effect: a plain, literal, one-frame-at-a-
// time evaluation of the chain from its written definition, sharing no code
// with the plug-in. Outputs of the built library are compared with it bit
// for bit. Its steps carry the numbers of dsp/tone_chain.h: B1-B5 for the
// block start, D1-D6 for a design, 1-9 for a frame.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace model {

struct Settings {
    float input = 0.5f;
    float treble = 0.5f;
    float bass = 0.5f;
    float sampleRate = 44100.0f;
};

struct State {
    double trebleFilter[15] = {};
    double bassFilter[15] = {};
    bool stateSelect = false;
    std::uint32_t noiseL = 0;
    std::uint32_t noiseR = 0;
};

inline std::uint32_t step(std::uint32_t& s) {
    s = s ^ (s << 13);
    s = s ^ (s >> 17);
    s = s ^ (s << 5);
    return s;
}

// Draws from rand exactly as a new instance does: left state, then right.
inline void seedFromRand(State& state) {
    for (std::uint32_t* s : {&state.noiseL, &state.noiseR}) {
        *s = 1;
        while (*s < 16386u) *s = static_cast<std::uint32_t>(std::rand()) * 4294967295u;
    }
}

// Seeds rand, draws the states a new instance will draw, and seeds rand
// again, so that the instance created next starts from the same states.
inline void seedLikeNewInstance(State& state, unsigned seed) {
    std::srand(seed);
    seedFromRand(state);
    std::srand(seed);
}

inline void design(double fc, double fs, double* r) {
    double f = fc / fs;  // D1
    if (f > 0.45) f = 0.45;
    r[0] = f;
    r[1] = 0.57735026919;                      // D2
    double K = std::tan(f * 3.141592653589793);  // D3
    double V = K / 0.57735026919;              // D4
    double K2 = K * K;
    double N = 1 / ((V + 1) + K2);  // D5
    r[2] = K2 * N;                  // D6
    r[3] = r[2] + r[2];
    r[4] = r[2];
    r[5] = ((K2 - 1) + (K2 - 1)) * N;
    r[6] = ((1 - V) + K2) * N;
}

inline double tiny(double x, std::uint32_t s) { return std::fabs(x) < 1.18e-23 ? double(s) * 1.18e-17 : x; }

inline float dither(double o, std::uint32_t& state) {
    int e;
    std::frexp(double(float(o)), &e);
    std::uint32_t s = step(state);
    double d = std::ldexp(1.0, e + 62) * ((double(s) - 2147483647.0) * 5.5e-36);
    return float(o + d);
}


// One call of processReplacing (float) or processDoubleReplacing (double).
template <typename Sample>
void process(State& st, const Settings& p, const Sample* inL, const Sample* inR, Sample* outL, Sample* outR,
             int frames) {
    for (double* r : {st.trebleFilter, st.bassFilter})
        for (int k = 7; k < 15; ++k)
            if (!(std::fabs(r[k]) <= 1e6)) r[k] = 0;

    double y = 2.0 * double(p.input);  // B1
    double inputGain = y * y;
    y = 2.0 * double(p.treble);  // B2
    double trebleGain = y * y;
    design(trebleGain * 2000 + 200, double(p.sampleRate), st.trebleFilter);  // B3
    y = 2.0 * double(p.bass);                                                // B4
    double bassGain = y * y;
    y = 2.0 * (1 - double(p.bass));
    design(y * y * 2000 + 200, double(p.sampleRate), st.bassFilter);  // B5
    if (frames <= 0) return;

    for (int i = 0; i < frames; ++i) {
        double x[2] = {double(inL[i]), double(inR[i])};  // 1
        x[0] = tiny(x[0], st.noiseL);                    // 2
        x[1] = tiny(x[1], st.noiseR);
        double s[2], t[2], b[2], o[2];
        // 3
        for (int c = 0; c < 2; ++c) s[c] = std::sin(std::fmax(std::fmin(x[c] * inputGain, 1.5707963267948966), -1.5707963267948966));
        int set = st.stateSelect ? 7 : 11;  // 4
        for (int c = 0; c < 2; ++c) {       // 5
            for (int f = 0; f < 2; ++f) {
                double* r = f == 0 ? st.trebleFilter : st.bassFilter;
                double& z1 = r[set + 2 * c];
                double& z2 = r[set + 2 * c + 1];
                double out = r[2] * s[c] + z1;
                double oldZ2 = z2;
                z1 = (r[3] * s[c] - r[5] * out) + oldZ2;
                z2 = r[4] * s[c] - r[6] * out;
                (f == 0 ? t : b)[c] = out;
            }
        }
        st.stateSelect = !st.stateSelect;  // 6
        for (int c = 0; c < 2; ++c) {
            double u = b[c] * bassGain + (s[c] - t[c]) * trebleGain;  // 7
            // 8
            o[c] = std::asin(std::fmax(std::fmin(u, 0.99999), -0.99999));
        }
        if constexpr (sizeof(Sample) == sizeof(float)) {  // 9
            outL[i] = dither(o[0], st.noiseL);
            outR[i] = dither(o[1], st.noiseR);
        } else {
            step(st.noiseL);
            step(st.noiseR);
            outL[i] = o[0];
            outR[i] = o[1];
        }
    }
}

}  // namespace model
