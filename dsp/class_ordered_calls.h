// Calls sin or asin on a stretch of independent arguments, grouped by the
// ranges in which glibc's implementations take different branches.
//
// On audio that does not repeat, the arguments of successive calls fall in
// those ranges at random, and the branch mispredictions inside the library
// cost more than the calls' arithmetic. Called range by range, each branch
// goes the same way many times in a row. Every call gets the argument and
// writes the result slot it would get in frame order, so the results are
// the same bits in any order; another C library only loses the speed. The
// lowest range, where glibc returns the argument itself, is not called at
// all: its arguments are copied to their result slots.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "arcsine_entry.h"
#include "tiny_argument_identity.h"
#include "wide_class_order.h"

namespace tonnerell3::dsp {

// The ranges are glibc's. Another C library branches elsewhere, and there
// (under Wine, msvcrt's) the grouping measured slower than index order, so
// the calls keep index order.
inline constexpr bool kGroupByClass = kBuiltOnGlibc;

// Most calls of one stretch: both channels of 64 frames.
inline constexpr int kMostOrderedCalls = 128;

// Up to this many class changes along the channels of a stretch, the calls
// keep index order: the predictor follows so few changes, and smooth audio
// lost by the grouping (measured at 0, 8, 16, 32 and always).
inline constexpr int kFewClassChanges = 16;

// sin: |x| below 2^-26, below 0.126, below 0.85546875, beyond; never on the
// sign. The bounds are on the upper 32 bits of |x|, as glibc tests them (the
// one at 0.126 rounded down to them).
struct SineCall {
    static constexpr int kBounds = 3;
    static constexpr std::uint32_t kBound[kBounds] = {kTinyArgumentBound, 0x3FC020C4u, 0x3FEB6000u};
    // No range is split by the sign.
    static constexpr int kSignFrom = kBounds + 1;
    static double call(double x) noexcept { return std::sin(x); }
};

// asin: |x| below 2^-26, 0.125, 0.25, 0.5, 0.75, 0.921875, 0.953125, 0.96875,
// 1 (the output clamp keeps it there), and from 0.125 up also on the sign.
struct ArcsineCall {
    static constexpr int kBounds = 8;
    static constexpr std::uint32_t kBound[kBounds] = {kTinyArgumentBound, 0x3FC00000u, 0x3FD00000u, 0x3FE00000u,
                                                      0x3FE80000u, 0x3FED8000u, 0x3FEE8000u, 0x3FEF0000u};
    // Ranges from the second bound up branch on the sign as well.
    static constexpr int kSignFrom = 2;
    static double call(double x) noexcept { return chainArcsine(x); }
};

// How many classes the arguments of Call fall in: a range per bound and one
// more, the ranges from kSignFrom up twice.
template <typename Call>
inline constexpr int kClassCount =
    Call::kBounds + 1 + (Call::kSignFrom <= Call::kBounds ? Call::kBounds + 1 - Call::kSignFrom : 0);

// The class of x: how many bounds the upper word of |x| reaches, and the
// ranges from kSignFrom up once more for negative x.
template <typename Call>
inline std::uint8_t classOf(double x) noexcept {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    const std::uint32_t k = static_cast<std::uint32_t>(bits >> 32) & 0x7FFFFFFFu;
    unsigned range = 0;
    for (std::uint32_t bound : Call::kBound) range += k >= bound ? 1u : 0u;
    const unsigned negative = static_cast<unsigned>(bits >> 63);
    const unsigned split = range >= static_cast<unsigned>(Call::kSignFrom) ? 1u : 0u;
    return static_cast<std::uint8_t>(range + (negative & split) * (Call::kBounds + 1 - Call::kSignFrom));
}

// classes[i] = classOf(in[i]) for i in [0, count), count even.
template <typename Call>
inline void classify(const double* in, std::uint8_t* classes, int count) noexcept {
    int i = 0;
#if defined(__SSE2__)
    // Four at a time on the upper words, with signed comparisons (all the
    // words and bounds are below 2^31).
    const __m128i magnitude = _mm_set1_epi32(0x7FFFFFFF);
    const __m128i splitBound = _mm_set1_epi32(static_cast<int>(
        Call::kSignFrom <= Call::kBounds ? Call::kBound[Call::kSignFrom - 1] - 1 : 0x7FFFFFFFu));
    const __m128i splitAdd = _mm_set1_epi32(Call::kBounds + 1 - Call::kSignFrom);
    for (; i + 4 <= count; i += 4) {
        const __m128 low = _mm_castpd_ps(_mm_loadu_pd(in + i));
        const __m128 high = _mm_castpd_ps(_mm_loadu_pd(in + i + 2));
        const __m128i words = _mm_castps_si128(_mm_shuffle_ps(low, high, _MM_SHUFFLE(3, 1, 3, 1)));
        const __m128i k = _mm_and_si128(words, magnitude);
        __m128i range = _mm_setzero_si128();
        for (std::uint32_t bound : Call::kBound)
            range = _mm_sub_epi32(range, _mm_cmpgt_epi32(k, _mm_set1_epi32(static_cast<int>(bound - 1))));
        const __m128i negative = _mm_srai_epi32(words, 31);
        const __m128i split = _mm_and_si128(negative, _mm_cmpgt_epi32(k, splitBound));
        range = _mm_add_epi32(range, _mm_and_si128(split, splitAdd));
        const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(range, range), _mm_setzero_si128());
        const std::int32_t four = _mm_cvtsi128_si32(bytes);
        std::memcpy(classes + i, &four, sizeof four);
    }
#endif
    for (; i < count; ++i) classes[i] = classOf<Call>(in[i]);
}

// How often the class changes from one call to the next of the same channel
// (channels alternate), over classes[0..count); classes[count..count + 16)
// are readable.
inline int classChanges(const std::uint8_t* classes, int count) noexcept {
    int changes = 0;
    int i = 2;
#if defined(__SSE2__)
    // A 1 per changed byte, summed by SAD (a popcount instruction is not in
    // the baseline instruction set, and the library's would be a call).
    __m128i sums = _mm_setzero_si128();
    for (; i + 16 <= count; i += 16) {
        const __m128i now = _mm_loadu_si128(reinterpret_cast<const __m128i*>(classes + i));
        const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(classes + i - 2));
        const __m128i changed = _mm_andnot_si128(_mm_cmpeq_epi8(now, before), _mm_set1_epi8(1));
        sums = _mm_add_epi64(sums, _mm_sad_epu8(changed, _mm_setzero_si128()));
    }
    changes = _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
#endif
    for (; i < count; ++i) changes += classes[i] != classes[i - 2] ? 1 : 0;
    return changes;
}

#if defined(__SSE2__)
// The largest of sixteen bytes.
inline int largestByte(__m128i v) noexcept {
    v = _mm_max_epu8(v, _mm_srli_si128(v, 8));
    v = _mm_max_epu8(v, _mm_srli_si128(v, 4));
    v = _mm_max_epu8(v, _mm_srli_si128(v, 2));
    v = _mm_max_epu8(v, _mm_srli_si128(v, 1));
    return _mm_cvtsi128_si32(v) & 0xFF;
}

// The smallest, as the complement of the largest complement.
inline int smallestByte(__m128i v) noexcept { return 0xFF - largestByte(_mm_xor_si128(v, _mm_set1_epi8(-1))); }
#endif

// The classes from low to high hold every call of a stretch; none (low
// above high) when its calls keep index order.
struct ClassSpan {
    int low, high;
    bool empty() const noexcept { return high < low; }
    int classes() const noexcept { return high - low + 1; }
};

// Which of count calls fall in each class, as bit sets over the indices, and
// the span of classes they fall in; an empty span, with nothing set, when
// the classes change seldom along each channel.
template <typename Call>
ClassSpan classMembers(const double* in, int count, std::uint64_t (&members)[kClassCount<Call>][2]) noexcept {
    constexpr int kClasses = kClassCount<Call>;
    // 16 more, so every chunk of 16 can be read whole; only the 16 past
    // count are cleared (each stretch would clear them all otherwise).
    alignas(16) std::uint8_t classes[kMostOrderedCalls + 16];
    // The first quarter decides: smooth arguments change class seldom all
    // through, and their calls need no more classes.
    const int sample = count < kMostOrderedCalls / 4 ? count : kMostOrderedCalls / 4;
    classify<Call>(in, classes, sample);
    std::memset(classes + sample, 0, 16);
    if (classChanges(classes, sample) * kMostOrderedCalls <= kFewClassChanges * sample) return {1, 0};
    classify<Call>(in + sample, classes + sample, count - sample);
    std::memset(classes + count, 0, 16);
    std::memset(members, 0, sizeof members);
#if defined(__SSE2__)
    // Only the classes from the lowest to the highest present are looked for.
    __m128i lowest = _mm_set1_epi8(static_cast<char>(kClasses - 1)), highest = _mm_setzero_si128();
    for (int first = 0; first < count; first += 16) {
        __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(classes + first));
        highest = _mm_max_epu8(highest, chunk);  // the zeros past count are no higher than any class
        if (count - first < 16) {
            // Past count, pretend the last class.
            const __m128i index = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
            const __m128i past = _mm_cmpgt_epi8(index, _mm_set1_epi8(static_cast<char>(count - first - 1)));
            chunk = _mm_or_si128(_mm_and_si128(past, _mm_set1_epi8(static_cast<char>(kClasses - 1))),
                                 _mm_andnot_si128(past, chunk));
        }
        lowest = _mm_min_epu8(lowest, chunk);
    }
    const int low = smallestByte(lowest), high = largestByte(highest);
#else
    const int low = 0, high = kClasses - 1;
#endif
    for (int first = 0; first < count; first += 16) {
        std::uint32_t valid = count - first >= 16 ? 0xFFFFu : (1u << (count - first)) - 1u;
#if defined(__SSE2__)
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(classes + first));
        for (int c = low; c <= high; ++c) {
            const __m128i same = _mm_cmpeq_epi8(chunk, _mm_set1_epi8(static_cast<char>(c)));
            const std::uint32_t bits = static_cast<std::uint32_t>(_mm_movemask_epi8(same)) & valid;
            members[c][first >> 6] |= static_cast<std::uint64_t>(bits) << (first & 63);
        }
#else
        for (int b = 0; valid != 0; ++b, valid >>= 1)
            members[classes[first + b]][(first + b) >> 6] |= std::uint64_t(1) << ((first + b) & 63);
#endif
    }
    return {low, high};
}

// Up to this many classes in a stretch's span, its order is gathered through
// the table below even for full stretches.
inline constexpr int kFewClassesForTable = 8;

// Slack past count that callOrder may write in order[] (the wide build
// stores 32 at a time).
inline constexpr int kOrderSlack = 32;

// The positions of the set bits of each byte value, lowest first, one per
// byte of the word (the unused bytes zero), and how many there are.
struct BytePositions {
    std::uint64_t positions[256];
    std::uint8_t counts[256];
};

constexpr BytePositions makeBytePositions() {
    BytePositions table{};
    for (int value = 0; value < 256; ++value) {
        int n = 0;
        for (int bit = 0; bit < 8; ++bit)
            if ((value >> bit) & 1) table.positions[value] |= static_cast<std::uint64_t>(bit) << (8 * n++);
        table.counts[value] = static_cast<std::uint8_t>(n);
    }
    return table;
}

inline constexpr BytePositions kBytePositions = makeBytePositions();

// 0, 1, 2, ...: index order, shared by every stretch that keeps it.
struct IndexOrder {
    std::uint8_t indices[kMostOrderedCalls];
};

constexpr IndexOrder makeIndexOrder() {
    IndexOrder order{};
    for (int i = 0; i < kMostOrderedCalls; ++i) order.indices[i] = static_cast<std::uint8_t>(i);
    return order;
}

inline constexpr IndexOrder kIndexOrder = makeIndexOrder();

// Smooth audio stays smooth for longer than a stretch, and on it the look at
// the classes costs more than the few stretches it would group save: after
// a stretch found smooth, this many more calls of the same kind (three
// full stretches, 192 frames, whatever the block length) keep index order
// unchecked. Audio that turns rough is grouped from at most that later.
inline constexpr int kUncheckedAfterSmooth = 3 * kMostOrderedCalls;

// The order of a stretch's calls: a permutation of its indices, of which
// the first identities are class 0, where the result is the argument
// itself (tiny_argument_identity.h) and no call is needed.
struct CallOrder {
    const std::uint8_t* indices;
    int identities;
};

// The order in which to make count calls (count even, at most
// kMostOrderedCalls) on in[0..count): either kIndexOrder or order[], which
// it fills (order[] has kOrderSlack more bytes that may be overwritten).
// Index order when the classes change seldom along each channel (smooth
// audio, which the predictor follows anyway) or the C library is not glibc;
// otherwise class by class, each class in index order, class 0 first and
// counted as identities where the C library returns those arguments
// untouched. Where the processor has AVX-512 the order is built the wide way
// (wide_class_order.h), which judges smoothness on the whole stretch; the
// SSE2 way judges it on the first quarter, which costs less there. Audio
// thread; allocates nothing.
//
// unchecked counts the calls of this kind that are still to keep index
// order without a look at their classes: after a stretch found smooth, the
// next kUncheckedAfterSmooth are taken as smooth too, stretch by stretch.
template <typename Call>
CallOrder callOrder(const double* in, int count, std::uint8_t* order, int& unchecked) noexcept {
    std::uint64_t members[kClassCount<Call>][2];
    if (!kGroupByClass) return {kIndexOrder.indices, 0};
    if (unchecked > 0) {
        unchecked -= count;
        return {kIndexOrder.indices, 0};
    }
    if (wideClassOrders()) {
        int identities = 0;
        if (orderClassesWide<Call>(in, count, order, identities)) return {order, identities};
        unchecked = kUncheckedAfterSmooth;
        return {kIndexOrder.indices, 0};
    }
    const ClassSpan span = classMembers<Call>(in, count, members);
    if (span.empty()) {
        unchecked = kUncheckedAfterSmooth;
        return {kIndexOrder.indices, 0};
    }
    // Class 0 comes first: its count is where the order stands after it.
    const bool identitiesFirst = kTinyArgumentsReturnThemselves && span.low == 0;
    int identities = 0;
    int next = 0;
    if (count <= 64 || span.classes() <= kFewClassesForTable) {
        // Few calls in many classes, or calls in few classes: a bit loop per
        // class would end in a misprediction for about every other call, or
        // take a step per call. Eight bits at a time through a table
        // instead, with no branch on the bits.
        const int bytes = (count + 7) / 8;
        for (int c = span.low; c <= span.high; ++c) {
            for (int b = 0; b < bytes; ++b) {
                const unsigned bits = static_cast<unsigned>(members[c][b >> 3] >> (8 * (b & 7))) & 0xFFu;
                const std::uint64_t at = kBytePositions.positions[bits] + 0x0101010101010101u * (8u * unsigned(b));
                std::memcpy(order + next, &at, sizeof at);
                next += kBytePositions.counts[bits];
            }
            if (c == 0 && identitiesFirst) identities = next;
        }
        return {order, identities};
    }
    for (int c = span.low; c <= span.high; ++c) {
        for (int word = 0; word < 2; ++word)
            for (std::uint64_t m = members[c][word]; m != 0; m &= m - 1)
                order[next++] = static_cast<std::uint8_t>(64 * word + std::countr_zero(m));
        if (c == 0 && identitiesFirst) identities = next;
    }
    return {order, identities};
}

// out[indices[j]] = Call::call(in[indices[j]]) for j in [0, count).
template <typename Call>
inline void callEach(const double* in, double* out, const std::uint8_t* indices, int count) noexcept {
    for (int j = 0; j < count; ++j) {
        const int i = indices[j];
        out[i] = Call::call(in[i]);
    }
}

// The results of an order's identities: their arguments.
inline void copyIdentities(const double* in, double* out, const CallOrder& order) noexcept {
    for (int j = 0; j < order.identities; ++j) {
        const int i = order.indices[j];
        out[i] = in[i];
    }
}

// out[i] = Call::call(in[i]) for the count indices of order, in its order,
// and beside(f) once per pair of calls from 0 up: other work that waits on
// none of them. Returns the number of beside calls.
template <typename Call, typename Beside>
inline int callInOrder(const double* in, double* out, const CallOrder& order, int count, Beside&& beside) noexcept {
    const auto pairs = [&](const auto at, int calls) {
        int j = 0;
        for (; j + 1 < calls; j += 2) {
            const int i0 = at(j), i1 = at(j + 1);
            out[i0] = Call::call(in[i0]);
            out[i1] = Call::call(in[i1]);
            beside(j / 2);
        }
        if (j < calls) out[at(j)] = Call::call(in[at(j)]);
        return calls / 2;
    };
    if (order.indices == kIndexOrder.indices) return pairs([](int j) { return j; }, count);
    copyIdentities(in, out, order);
    const std::uint8_t* indices = order.indices + order.identities;
    return pairs([indices](int j) { return int(indices[j]); }, count - order.identities);
}

// Two independent runs of calls, interleaved two calls at a time, so that
// the processor overlaps the one kind with the other, and beside(f) once per
// pair from 0 up: other work that waits on neither. Then what is left of the
// longer run. Returns the number of beside calls.
template <typename First, typename Second, typename Beside>
inline int callInOrders(const double* firstIn, double* firstOut, const CallOrder& firstOrder, int firstCount,
                        const double* secondIn, double* secondOut, const CallOrder& secondOrder, int secondCount,
                        Beside&& beside) noexcept {
    copyIdentities(firstIn, firstOut, firstOrder);
    copyIdentities(secondIn, secondOut, secondOrder);
    const std::uint8_t* first = firstOrder.indices + firstOrder.identities;
    const std::uint8_t* second = secondOrder.indices + secondOrder.identities;
    firstCount -= firstOrder.identities;
    secondCount -= secondOrder.identities;
    const int both = (firstCount < secondCount ? firstCount : secondCount) & ~1;
    // Both in index order (smooth audio, most of the time): the indices are
    // the loop's own, not read from the table.
    const auto pairs = [&](auto firstAt, auto secondAt) {
        for (int j = 0; j < both; j += 2) {
            const int i0 = firstAt(j), i1 = firstAt(j + 1);
            const int k0 = secondAt(j), k1 = secondAt(j + 1);
            firstOut[i0] = First::call(firstIn[i0]);
            secondOut[k0] = Second::call(secondIn[k0]);
            firstOut[i1] = First::call(firstIn[i1]);
            secondOut[k1] = Second::call(secondIn[k1]);
            beside(j / 2);
        }
    };
    if (first == kIndexOrder.indices && second == kIndexOrder.indices)
        pairs([](int j) { return j; }, [](int j) { return j; });
    else
        pairs([first](int j) { return int(first[j]); }, [second](int j) { return int(second[j]); });
    callEach<First>(firstIn, firstOut, first + both, firstCount - both);
    callEach<Second>(secondIn, secondOut, second + both, secondCount - both);
    return both / 2;
}

}  // namespace tonnerell3::dsp
