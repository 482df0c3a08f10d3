// The class-by-class call order built with AVX-512 byte instructions (VL, BW
// and VBMI2 on 256-bit vectors, so no processor lowers its clock for them):
// each class's indices are packed by one compress instruction per 32 calls
// instead of eight at a time through a table. The same order as the SSE2
// build of class_ordered_calls.h whenever both group a stretch. Chosen at run
// time on 64-bit x86 Linux; elsewhere the SSE2 build is the only one.
#pragma once

#include <cstdint>

#if defined(__x86_64__) && defined(__linux__) && defined(__GNUC__)
#define TONNERELL3_WIDE_CLASS_ORDERS 1
#else
#define TONNERELL3_WIDE_CLASS_ORDERS 0
#endif

namespace tonnerell3::dsp {

// Whether this build and this processor can build orders the wide way.
// Any thread; never changes.
bool wideClassOrdersAvailable() noexcept;

// Lets callOrder build orders the wide way where available (the default) or
// keeps it on SSE2, for every chain of the process: tests check both on one
// machine this way. Any thread, but not while a chain runs if both are to
// be checked apart.
void allowWideClassOrders(bool allowed) noexcept;

// Whether callOrder builds orders the wide way now. Any thread; allocates nothing.
bool wideClassOrders() noexcept;

// For count calls of kind Call on in[0..count) (count even, at most
// kMostOrderedCalls): false when their classes change seldom along each
// channel (index order then); otherwise true, with the order class by class,
// each class in index order, in order[0..count) (order[] has kOrderSlack
// more bytes that may be overwritten) and the calls of class 0 counted in
// identities where the C library returns those arguments themselves. Only
// where wideClassOrdersAvailable(). Audio thread; allocates nothing.
template <typename Call>
bool orderClassesWide(const double* in, int count, std::uint8_t* order, int& identities) noexcept;

}  // namespace tonnerell3::dsp
