// A VST3 class identifier as text: the 32 upper-case hex digits of its four
// words as published, whichever byte order the platform keeps them in, so
// that a preset file names a class the same way everywhere.
#pragma once

#include <cstdio>
#include <string>

#include "uid.h"

namespace render {

// The words of the identifier id holds in the given order (by default this
// platform's). Pure.
inline vst3::UidWords uidWords(const vst3::TUID id, vst3::UidOrder order = vst3::kPlatformUidOrder) {
    const auto byte = [id](int i) { return static_cast<vst3::uint32>(static_cast<unsigned char>(id[i])); };
    const auto bigEndian = [&byte](int at) {
        return byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3);
    };
    vst3::UidWords words{bigEndian(0), bigEndian(4), bigEndian(8), bigEndian(12)};
    if (order == vst3::UidOrder::com) {
        words.l1 = byte(3) << 24 | byte(2) << 16 | byte(1) << 8 | byte(0);
        words.l2 = byte(5) << 24 | byte(4) << 16 | byte(7) << 8 | byte(6);
    }
    return words;
}

// "B9871FFE4BFF4B8CA19B5AF299C8D62D". Pure.
inline std::string classIdText(vst3::UidWords words) {
    char text[33];
    std::snprintf(text, sizeof text, "%08X%08X%08X%08X", words.l1, words.l2, words.l3, words.l4);
    return text;
}
inline std::string classIdText(const vst3::TUID id) { return classIdText(uidWords(id)); }

}  // namespace render
