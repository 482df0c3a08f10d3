// The processing calls allocate nothing: this program stands in for the C
// library's allocator (the plug-in's operator new ends there too) and counts
// what happens while the built plug-in processes audio.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>

#include "test_host.h"

extern "C" void* __libc_malloc(std::size_t);
extern "C" void* __libc_calloc(std::size_t, std::size_t);
extern "C" void* __libc_realloc(void*, std::size_t);
extern "C" void __libc_free(void*);

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
void count() {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

extern "C" void* malloc(std::size_t size) {
    count();
    return __libc_malloc(size);
}
extern "C" void* calloc(std::size_t n, std::size_t size) {
    count();
    return __libc_calloc(n, size);
}
extern "C" void* realloc(void* p, std::size_t size) {
    count();
    return __libc_realloc(p, size);
}
extern "C" void free(void* p) {
    count();
    __libc_free(p);
}

namespace {

TEST(Allocations, ProcessingAllocatesNothing) {
    testhost::Effect effect;
    effect.setParameter(1, 0.8f);
    effect.setSampleRate(48000.0f);
    std::vector<float> f(4096, 0.25f);
    std::vector<double> d(4096, 0.0);

    // The probe itself works: a chunk request allocates.
    counting = true;
    void* block = nullptr;
    effect.dispatch(vst::effGetChunk, 0, 0, &block);
    counting = false;
    ASSERT_GT(allocations.load(), 0);

    allocations = 0;
    counting = true;
    for (int block = 0; block < 50; ++block) {
        effect.process(f.data(), f.data() + 2048, f.data(), f.data() + 2048, 2048);
        effect.process(d.data(), d.data() + 2048, d.data(), d.data() + 2048, 2048);
        effect.setParameter(0, float(block) / 50.0f);
        effect.process(f.data(), f.data() + 2048, f.data(), f.data() + 2048, 7);
    }
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
}

}  // namespace
