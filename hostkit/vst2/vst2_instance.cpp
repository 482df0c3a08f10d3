/*
 * Builds the text, chunk and closing requests of an effect on top of dispatch(). textRequest()
 * lends the effect a buffer and text() trims the result, while chunkBlock() points into the
 * effect's own memory and chunk() copies it. effect_ marks ownership: closing or moving away sets
 * it to null, and requests need it non-null.
 */
#include "vst2_instance.h"

#include <algorithm>

namespace hostkit {

namespace {

// Plug-ins write at most a few dozen bytes of text; hosts hand out more.
constexpr std::size_t kTextBufferSize = 256;

}  // namespace

Vst2Instance::~Vst2Instance() {
    if (effect_ != nullptr) close();
}

Vst2Instance& Vst2Instance::operator=(Vst2Instance&& other) noexcept {
    if (this != &other) {
        // The effect held must be closed before its pointer is overwritten, or its effClose would
        // never be sent.
        if (effect_ != nullptr) close();
        effect_ = other.effect_;
        other.effect_ = nullptr;
    }
    return *this;
}

std::vector<unsigned char> Vst2Instance::textRequest(vst::int32 opcode, vst::int32 index, std::size_t size,
                                                     unsigned char fill) const {
    std::vector<unsigned char> buffer(size, fill);
    dispatch(opcode, index, 0, buffer.data());
    return buffer;
}

std::string Vst2Instance::text(vst::int32 opcode, vst::int32 index) const {
    const std::vector<unsigned char> buffer = textRequest(opcode, index, kTextBufferSize, 0);
    // If no zero is found, end is the buffer's end and all 256 bytes become the text.
    const auto end = std::find(buffer.begin(), buffer.end(), 0);
    return std::string(buffer.begin(), end);
}

std::span<const unsigned char> Vst2Instance::chunkBlock(bool isPreset) const {
    void* block = nullptr;
    // The effect stores its block's address through ptr and returns the size; index 1 asks for the
    // current program, 0 for the whole bank.
    const vst::intptr size = dispatch(vst::effGetChunk, isPreset ? 1 : 0, 0, &block);
    if (size <= 0 || block == nullptr) return {};
    return {static_cast<const unsigned char*>(block), static_cast<std::size_t>(size)};
}

std::vector<unsigned char> Vst2Instance::chunk(bool isPreset) const {
    const std::span<const unsigned char> block = chunkBlock(isPreset);
    return std::vector<unsigned char>(block.begin(), block.end());
}

vst::intptr Vst2Instance::setChunk(std::span<const unsigned char> bytes, vst::intptr byteCount,
                                   bool isPreset) const {
    return dispatch(vst::effSetChunk, isPreset ? 1 : 0, byteCount, const_cast<unsigned char*>(bytes.data()));
}

vst::intptr Vst2Instance::close() {
    const vst::intptr answer = dispatch(vst::effClose);
    // The effect is gone after effClose, so the pointer is dropped and the destructor sends
    // nothing more.
    effect_ = nullptr;
    return answer;
}

}  // namespace hostkit
