// Preset files built field by field from the formats' published layouts, so
// each offset is visible in the test that uses them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace presettest {

using Bytes = std::vector<unsigned char>;

struct Fixture {
    Bytes bytes;
    Fixture& text(const std::string& s) {
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    Fixture& be32(std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<unsigned char>(v >> shift));
        return *this;
    }
    Fixture& le32(std::uint32_t v) {
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<unsigned char>(v >> shift));
        return *this;
    }
    Fixture& le64(std::uint64_t v) {
        for (int shift = 0; shift < 64; shift += 8) bytes.push_back(static_cast<unsigned char>(v >> shift));
        return *this;
    }
    Fixture& zeros(std::size_t n) {
        bytes.insert(bytes.end(), n, 0);
        return *this;
    }
    Fixture& raw(const Bytes& b) {
        bytes.insert(bytes.end(), b.begin(), b.end());
        return *this;
    }
};

}  // namespace presettest
