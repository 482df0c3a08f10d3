// The fuzz input read front to back as a stream of little-endian values, and
// the matching writer the seed corpus is made with. Reading past the end
// gives zeros, so every input decodes to some request sequence.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzzing {

class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool empty() const { return offset_ >= size_; }
    // Whether a read went past the end (and so read a zero).
    bool overran() const { return overran_; }

    // The next byte, or 0 past the end.
    std::uint8_t byte() {
        if (offset_ < size_) return data_[offset_++];
        overran_ = true;
        return 0;
    }

    // The next little-endian unsigned value of sizeof(T) bytes.
    template <typename T>
    T unsignedValue() {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) value |= std::uint64_t(byte()) << (8 * i);
        return static_cast<T>(value);
    }

    std::uint16_t u16() { return unsignedValue<std::uint16_t>(); }
    std::uint32_t u32() { return unsignedValue<std::uint32_t>(); }
    std::uint64_t u64() { return unsignedValue<std::uint64_t>(); }

    float floatBits() { return std::bit_cast<float>(u32()); }
    double doubleBits() { return std::bit_cast<double>(u64()); }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t offset_ = 0;
    bool overran_ = false;
};

class ByteWriter {
public:
    ByteWriter& byte(std::uint8_t value) {
        bytes_.push_back(value);
        return *this;
    }
    template <typename T>
    ByteWriter& unsignedValue(T value) {
        for (std::size_t i = 0; i < sizeof(T); ++i) bytes_.push_back(static_cast<std::uint8_t>(std::uint64_t(value) >> (8 * i)));
        return *this;
    }
    ByteWriter& u16(std::uint16_t value) { return unsignedValue(value); }
    ByteWriter& u32(std::uint32_t value) { return unsignedValue(value); }
    ByteWriter& floatBits(float value) { return u32(std::bit_cast<std::uint32_t>(value)); }
    ByteWriter& doubleBits(double value) { return unsignedValue(std::bit_cast<std::uint64_t>(value)); }
    ByteWriter& append(const ByteWriter& other) {
        bytes_.insert(bytes_.end(), other.bytes_.begin(), other.bytes_.end());
        return *this;
    }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace fuzzing
