#include "wide_class_order.h"

#include "class_ordered_calls.h"
#include "processor_choice.h"
#include "wide_order_features.h"

#if TONNERELL3_WIDE_CLASS_ORDERS
#include <immintrin.h>
#endif

namespace tonnerell3::dsp {

namespace {

ProcessorChoice wideOrders{wideClassOrdersFit(processorWideOrderFeatures())};

}  // namespace

bool wideClassOrdersAvailable() noexcept { return wideOrders.available(); }

void allowWideClassOrders(bool allow) noexcept { wideOrders.allow(allow); }

bool wideClassOrders() noexcept { return wideOrders.taken(); }

#if TONNERELL3_WIDE_CLASS_ORDERS

// Exactly the instruction sets of WideOrderFeatures, whose check guards every
// call: one added here is added there.
#define TONNERELL3_WIDE_TARGET __attribute__((target("avx2,avx512f,avx512vl,avx512bw,avx512vbmi2,popcnt")))

namespace {

// The calls of one stretch in 32-byte chunks of classes.
constexpr int kChunk = 32;
constexpr int kChunks = kMostOrderedCalls / kChunk;

// Bit i set for the calls of chunk c below count.
TONNERELL3_WIDE_TARGET inline __mmask32 callsIn(int c, int count) noexcept {
    const int left = count - kChunk * c;
    return left >= kChunk ? ~__mmask32(0) : left <= 0 ? __mmask32(0) : (__mmask32(1) << left) - 1;
}

// Which of eight upper words of |x| reach bound b of Call.
template <typename Call>
TONNERELL3_WIDE_TARGET inline __mmask8 reachesBound(__m256i k, int b) noexcept {
    return _mm256_cmpge_epu32_mask(k, _mm256_set1_epi32(static_cast<int>(Call::kBound[b])));
}

// The upper words of in[first .. first + 8), those from count on read as 0.
TONNERELL3_WIDE_TARGET inline __m256i upperWordsOfEight(const double* in, int first, int count) noexcept {
    const int left = count - first;
    const __mmask8 present = left >= 8 ? __mmask8(0xFF) : __mmask8((1u << left) - 1u);
    const __m256i low = _mm256_castpd_si256(_mm256_maskz_loadu_pd(__mmask8(present & 0x0F), in + first));
    const __m256i high = _mm256_castpd_si256(_mm256_maskz_loadu_pd(__mmask8(present >> 4), in + first + 4));
    return _mm256_permutex2var_epi32(low, _mm256_setr_epi32(1, 3, 5, 7, 9, 11, 13, 15), high);
}

// classOf<Call> of the eight doubles with these upper words; with
// kBelowSecondBound, for words known to lie below the second bound (and so
// below the sign split), which only the first can part.
template <typename Call, bool kBelowSecondBound>
TONNERELL3_WIDE_TARGET inline __m128i classesOfEight(__m256i words) noexcept {
    const __m256i k = _mm256_and_si256(words, _mm256_set1_epi32(0x7FFFFFFF));
    const __m256i one = _mm256_set1_epi32(1);
    __m256i range = _mm256_setzero_si256();
    for (int b = 0; b < (kBelowSecondBound ? 1 : Call::kBounds); ++b)
        range = _mm256_mask_add_epi32(range, reachesBound<Call>(k, b), range, one);
    if constexpr (!kBelowSecondBound && Call::kSignFrom <= Call::kBounds) {
        const __mmask8 split =
            _mm256_cmplt_epi32_mask(words, _mm256_setzero_si256()) &
            _mm256_cmpge_epu32_mask(k, _mm256_set1_epi32(static_cast<int>(Call::kBound[Call::kSignFrom - 1])));
        range = _mm256_mask_add_epi32(range, split, range, _mm256_set1_epi32(Call::kBounds + 1 - Call::kSignFrom));
    }
    // (The masked form: GCC 12's plain one reads an unset vector.)
    return _mm256_maskz_cvtepi32_epi8(0xFF, range);
}

// The smallest (kLargest false) or the largest of 32 bytes.
template <bool kLargest>
TONNERELL3_WIDE_TARGET inline __m128i extremeBytes(__m128i a, __m128i b) noexcept {
    return kLargest ? _mm_max_epu8(a, b) : _mm_min_epu8(a, b);
}

template <bool kLargest>
TONNERELL3_WIDE_TARGET inline int extremeOf(__m256i v) noexcept {
    __m128i m = extremeBytes<kLargest>(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
    m = extremeBytes<kLargest>(m, _mm_srli_si128(m, 8));
    m = extremeBytes<kLargest>(m, _mm_srli_si128(m, 4));
    m = extremeBytes<kLargest>(m, _mm_srli_si128(m, 2));
    m = extremeBytes<kLargest>(m, _mm_srli_si128(m, 1));
    return _mm_cvtsi128_si32(m) & 0xFF;
}

template <typename Call>
TONNERELL3_WIDE_TARGET bool buildOrder(const double* in, int count, std::uint8_t* order, int& identities) noexcept {
    // A spare chunk: the changes are read two calls on, whole chunks at a time.
    alignas(32) std::uint8_t classes[kMostOrderedCalls + kChunk];
    __m256i words[kMostOrderedCalls / 8];
    __m256i largest = _mm256_setzero_si256();
    const int groups = (count + 7) / 8;
    for (int g = 0; g < groups; ++g) {
        words[g] = upperWordsOfEight(in, 8 * g, count);
        largest = _mm256_max_epu32(largest, _mm256_and_si256(words[g], _mm256_set1_epi32(0x7FFFFFFF)));
    }
    // Silence and quiet passages stay below the second bound all through a
    // stretch: one look at the first bound each.
    const bool belowSecond = reachesBound<Call>(largest, 1) == 0;
    for (int g = 0; g < groups; ++g)
        _mm_storel_epi64(reinterpret_cast<__m128i*>(classes + 8 * g),
                         belowSecond ? classesOfEight<Call, true>(words[g]) : classesOfEight<Call, false>(words[g]));
    for (int first = 8 * groups; first < kMostOrderedCalls + kChunk; first += 8)
        _mm_storel_epi64(reinterpret_cast<__m128i*>(classes + first), _mm_setzero_si128());

    // The whole stretch decides: its classes cost little here.
    int changes = 0;
    for (int c = 0; kChunk * c + 2 < count; ++c) {
        const __m256i now = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(classes + kChunk * c + 2));
        const __m256i before = _mm256_load_si256(reinterpret_cast<const __m256i*>(classes + kChunk * c));
        changes += _mm_popcnt_u32(_mm256_cmpneq_epi8_mask(now, before) & callsIn(c, count - 2));
    }
    if (changes * kMostOrderedCalls <= kFewClassChanges * count) return false;

    // Only the classes from the lowest to the highest present are looked for.
    __m256i chunks[kChunks];
    __m256i lowest = _mm256_set1_epi8(-1), highest = _mm256_setzero_si256();
    const int used = (count + kChunk - 1) / kChunk;
    for (int c = 0; c < used; ++c) {
        chunks[c] = _mm256_load_si256(reinterpret_cast<const __m256i*>(classes + kChunk * c));
        lowest = _mm256_mask_min_epu8(lowest, callsIn(c, count), lowest, chunks[c]);
        highest = _mm256_max_epu8(highest, chunks[c]);  // the zeros past count are no higher than any class
    }
    const int low = extremeOf<false>(lowest), high = extremeOf<true>(highest);

    const __m256i indices = _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                                             20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31);
    int next = 0;
    identities = 0;
    for (int cls = low; cls <= high; ++cls) {
        const __m256i wanted = _mm256_set1_epi8(static_cast<char>(cls));
        for (int c = 0; c < used; ++c) {
            const __mmask32 members = _mm256_cmpeq_epi8_mask(chunks[c], wanted) & callsIn(c, count);
            const __m256i packed = _mm256_maskz_compress_epi8(
                members, _mm256_add_epi8(indices, _mm256_set1_epi8(static_cast<char>(kChunk * c))));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(order + next), packed);
            next += _mm_popcnt_u32(members);
        }
        if (cls == 0 && kTinyArgumentsReturnThemselves) identities = next;
    }
    return true;
}

}  // namespace

// The target attribute stays on the builder: on a declaration of its own it
// would make another version of this function rather than this one.
template <typename Call>
bool orderClassesWide(const double* in, int count, std::uint8_t* order, int& identities) noexcept {
    return buildOrder<Call>(in, count, order, identities);
}

#else

template <typename Call>
bool orderClassesWide(const double*, int, std::uint8_t*, int& identities) noexcept {
    identities = 0;
    return false;
}

#endif

template bool orderClassesWide<SineCall>(const double*, int, std::uint8_t*, int&) noexcept;
template bool orderClassesWide<ArcsineCall>(const double*, int, std::uint8_t*, int&) noexcept;

}  // namespace tonnerell3::dsp
