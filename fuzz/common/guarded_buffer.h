// A buffer handed to the effect with guard bytes on both sides. The guards
// are poisoned for AddressSanitizer while the effect runs, so a stray read or
// write is reported where it happens, and checked byte for byte afterwards,
// so a stray write is caught even without the sanitizer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_check.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#define FUZZ_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define FUZZ_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#endif
#endif
#ifndef FUZZ_POISON
#define FUZZ_POISON(address, size) ((void)(address), (void)(size))
#define FUZZ_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace fuzzing {

template <typename T>
class GuardedBuffer {
public:
    static constexpr std::size_t kGuardBytes = 64;
    static constexpr std::uint8_t kGuardFill = 0xA5;

    // count elements, each byte set to fill; guards poisoned.
    explicit GuardedBuffer(std::size_t count = 0, std::uint8_t fill = 0) : count_(count) {
        storage_.assign(kGuardBytes + count * sizeof(T) + kGuardBytes + alignof(T), kGuardFill);
        // Keep elements aligned whatever the vector's own alignment.
        const auto address = reinterpret_cast<std::uintptr_t>(storage_.data() + kGuardBytes);
        shift_ = (alignof(T) - address % alignof(T)) % alignof(T);
        std::memset(bytes(), fill, count * sizeof(T));
        poison();
    }
    ~GuardedBuffer() { unpoison(); }
    GuardedBuffer(const GuardedBuffer&) = delete;
    GuardedBuffer& operator=(const GuardedBuffer&) = delete;

    T* data() { return reinterpret_cast<T*>(bytes()); }
    std::size_t size() const { return count_; }
    T& operator[](std::size_t i) { return data()[i]; }

    // Both guards as they were; what names the buffer in the report.
    void checkGuards(const char* what) {
        unpoison();
        const std::uint8_t* before = storage_.data() + shift_;
        const std::uint8_t* after = bytes() + count_ * sizeof(T);
        for (std::size_t i = 0; i < kGuardBytes; ++i) {
            FUZZ_CHECK(before[i] == kGuardFill, "%s: byte %zu before the buffer written", what, kGuardBytes - i);
            FUZZ_CHECK(after[i] == kGuardFill, "%s: byte %zu after the buffer (of %zu bytes) written", what, i,
                       count_ * sizeof(T));
        }
        poison();
    }

    // The element bytes, for comparisons.
    std::vector<std::uint8_t> snapshot() { return std::vector<std::uint8_t>(bytes(), bytes() + count_ * sizeof(T)); }
    bool unchangedSince(const std::vector<std::uint8_t>& before) {
        return before.empty() || std::memcmp(before.data(), bytes(), before.size()) == 0;
    }

private:
    std::uint8_t* bytes() { return storage_.data() + shift_ + kGuardBytes; }
    void poison() {
        FUZZ_POISON(storage_.data() + shift_, kGuardBytes);
        FUZZ_POISON(bytes() + count_ * sizeof(T), kGuardBytes);
    }
    void unpoison() { FUZZ_UNPOISON(storage_.data(), storage_.size()); }

    std::size_t count_;
    std::size_t shift_ = 0;
    std::vector<std::uint8_t> storage_;
};

}  // namespace fuzzing
