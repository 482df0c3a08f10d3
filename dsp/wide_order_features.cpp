/*
 * Gathers from CPUID and XCR0 what wideClassOrdersFit judges; builds without the wide orders
 * report no feature, so that test fails there.
 */
#include "wide_order_features.h"

#include <cstdint>

#include "wide_class_order.h"

#if TONNERELL3_WIDE_CLASS_ORDERS
#include <cpuid.h>
#endif

namespace tonnerell3::dsp {

#if TONNERELL3_WIDE_CLASS_ORDERS

namespace {

// XCR0's state components the system must save: SSE, AVX's upper halves,
// the opmask registers, the upper halves of zmm0-15 and zmm16-31.
constexpr std::uint32_t kAvx512State = 0x2 | 0x4 | 0x20 | 0x40 | 0x80;

bool systemSavesAvx512State() noexcept {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    // xgetbv faults as an invalid instruction unless the system has set OSXSAVE, so this bit is
    // tested first.
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx) || (ecx & bit_OSXSAVE) == 0) return false;
    std::uint32_t low = 0, high = 0;
    __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    // All five bits, 0xE6, must be set: a system saving only SSE and AVX state gives 0x6 and
    // false.
    return (low & kAvx512State) == kAvx512State;
}

}  // namespace

WideOrderFeatures processorWideOrderFeatures() noexcept {
    // Fills the data __builtin_cpu_supports reads, which may still be unset if this runs before
    // constructors.
    __builtin_cpu_init();
    WideOrderFeatures f;
    f.avx2 = __builtin_cpu_supports("avx2");
    f.avx512f = __builtin_cpu_supports("avx512f");
    f.avx512vl = __builtin_cpu_supports("avx512vl");
    f.avx512bw = __builtin_cpu_supports("avx512bw");
    f.avx512vbmi2 = __builtin_cpu_supports("avx512vbmi2");
    f.popcnt = __builtin_cpu_supports("popcnt");
    f.systemSavesAvx512State = systemSavesAvx512State();
    return f;
}

#else

WideOrderFeatures processorWideOrderFeatures() noexcept { return {}; }

#endif

}  // namespace tonnerell3::dsp
