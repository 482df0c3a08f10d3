/*
 * Replaces malloc, calloc, realloc and free for the program and forwards to glibc's own entry
 * points, so the replacements do not call themselves. An allocating call first passes admit, which
 * numbers it and may refuse it; a new block then passes track, which keeps the live balance.
 */
#include "counting_allocator.h"

#include <cstddef>

extern "C" void* __libc_malloc(std::size_t);
extern "C" void* __libc_calloc(std::size_t, std::size_t);
extern "C" void* __libc_realloc(void*, std::size_t);
extern "C" void __libc_free(void*);

namespace allocation {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
std::atomic<long> frees{0};
std::atomic<long> live{0};
std::atomic<long> failAt{-1};

namespace {
// Counts one allocation; false when this one is to fail.
bool admit() {
    if (!counting.load(std::memory_order_relaxed)) return true;
    const long index = allocations.fetch_add(1, std::memory_order_relaxed);
    // fetch_add gives the count before this call: with failAt 0 the first counted allocation
    // fails, and -1 matches no index.
    return index != failAt.load(std::memory_order_relaxed);
}
void* track(void* p) {
    if (p != nullptr && counting.load(std::memory_order_relaxed)) live.fetch_add(1, std::memory_order_relaxed);
    return p;
}
}  // namespace

}  // namespace allocation

using allocation::admit;
using allocation::track;

extern "C" void* malloc(std::size_t size) { return admit() ? track(__libc_malloc(size)) : nullptr; }
extern "C" void* calloc(std::size_t n, std::size_t size) { return admit() ? track(__libc_calloc(n, size)) : nullptr; }
extern "C" void* realloc(void* p, std::size_t size) {
    if (!admit()) return nullptr;
    void* moved = __libc_realloc(p, size);
    // Resizing turns one live block into one live block, so live rises just for a null p, where
    // realloc acts as malloc.
    if (p == nullptr) track(moved);
    return moved;
}
extern "C" void free(void* p) {
    if (p != nullptr && allocation::counting.load(std::memory_order_relaxed)) {
        allocation::frees.fetch_add(1, std::memory_order_relaxed);
        allocation::live.fetch_sub(1, std::memory_order_relaxed);
    }
    __libc_free(p);
}
