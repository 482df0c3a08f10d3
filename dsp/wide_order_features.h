// What the wide call orders (wide_class_order.h) need of a processor and its
// system, and whether a given set of features has all of it: the choice is
// a function of the features so that tests can give it the sets of real
// processors, not only the one they run on.
#pragma once

namespace tonnerell3::dsp {

// The features the wide order builder is compiled for, and the system's
// part: a processor may have AVX-512 while the system saves none of its
// registers on a switch, and then no AVX-512 instruction may run.
struct WideOrderFeatures {
    bool avx2 = false;
    bool avx512f = false;
    bool avx512vl = false;
    bool avx512bw = false;
    bool avx512vbmi2 = false;
    bool popcnt = false;
    bool systemSavesAvx512State = false;  // XCR0: SSE, AVX, opmask and all 512-bit register state
};

// Whether a processor with these features may build orders the wide way:
// every one of them present. Skylake-SP and Cascade Lake have AVX-512 VL
// and BW but not VBMI2, so they take the SSE2 way. Any thread.
constexpr bool wideClassOrdersFit(const WideOrderFeatures& f) noexcept {
    return f.avx2 && f.avx512f && f.avx512vl && f.avx512bw && f.avx512vbmi2 && f.popcnt &&
           f.systemSavesAvx512State;
}

// The features of the processor and system this runs on; none where the
// wide build is not made (wide_class_order.h). Any thread; allocates nothing.
WideOrderFeatures processorWideOrderFeatures() noexcept;

}  // namespace tonnerell3::dsp
