// Identifiers from their published text form XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX,
// converted here without the interface layer's code.
#pragma once

#include <string>

namespace vst3host {

// The 16 bytes of the text read left to right.
inline std::string plainBytesOf(const std::string& text) {
    std::string hex;
    for (char c : text)
        if (c != '-') hex += c;
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) bytes += char(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

// COM's GUID layout: the first group (4 bytes) and the next two (2 each)
// little-endian, the last eight bytes as written.
inline std::string comBytesOf(const std::string& text) {
    const int permutation[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
    const std::string plain = plainBytesOf(text);
    std::string com(16, '\0');
    for (int i = 0; i < 16; ++i) com[std::size_t(i)] = plain[std::size_t(permutation[i])];
    return com;
}

// The bytes a host on this platform uses.
inline std::string platformBytesOf(const std::string& text) {
#if defined(_WIN32)
    return comBytesOf(text);
#else
    return plainBytesOf(text);
#endif
}

}  // namespace vst3host
