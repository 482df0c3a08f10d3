// Interface and class identifiers: 16 bytes made from the four 32-bit words
// of their published form XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX. Windows hosts
// keep them in COM's GUID order (first word and the two halves of the second
// little-endian); every other platform keeps the plain big-endian order.
#pragma once

#include <array>
#include <cstring>

#include "base_types.h"

namespace vst3 {

enum class UidOrder { plain, com };

#if defined(_WIN32)
inline constexpr UidOrder kPlatformUidOrder = UidOrder::com;
#else
inline constexpr UidOrder kPlatformUidOrder = UidOrder::plain;
#endif

// The four words of an identifier as published.
struct UidWords {
    uint32 l1, l2, l3, l4;
};

struct Uid {
    std::array<int8, 16> bytes;
    // The identifier as the interface passes it (a TUID).
    const int8* data() const noexcept { return bytes.data(); }
};

// The 16 bytes of words in the given order. Any thread; pure.
constexpr Uid makeUid(UidWords words, UidOrder order) noexcept {
    auto byte = [](uint32 word, int shift) { return static_cast<int8>(static_cast<uint8>(word >> shift)); };
    Uid uid{};
    const uint32 rest[2] = {words.l3, words.l4};
    for (int w = 0; w < 2; ++w)
        for (int i = 0; i < 4; ++i) uid.bytes[std::size_t(8 + 4 * w + i)] = byte(rest[w], 24 - 8 * i);
    if (order == UidOrder::com) {
        const int shifts[8] = {0, 8, 16, 24, 16, 24, 0, 8};
        for (int i = 0; i < 8; ++i) uid.bytes[std::size_t(i)] = byte(i < 4 ? words.l1 : words.l2, shifts[i]);
    } else {
        for (int i = 0; i < 4; ++i) {
            uid.bytes[std::size_t(i)] = byte(words.l1, 24 - 8 * i);
            uid.bytes[std::size_t(4 + i)] = byte(words.l2, 24 - 8 * i);
        }
    }
    return uid;
}

// The identifier in this platform's order.
constexpr Uid platformUid(UidWords words) noexcept { return makeUid(words, kPlatformUidOrder); }

// Whether the 16 bytes at id are uid; false for a null id. Any thread.
inline bool sameUid(const int8* id, const Uid& uid) noexcept {
    return id != nullptr && std::memcmp(id, uid.data(), 16) == 0;
}

}  // namespace vst3
