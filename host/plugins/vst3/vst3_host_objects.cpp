#include "plugins/vst3/vst3_host_objects.h"

#include <algorithm>
#include <cstring>

#include "cli/errors.h"
#include "plugins/effect.h"
#include "text16.h"

namespace render {

std::string asciiText(const vst3::String128 text) {
    std::string out;
    for (int i = 0; i < 128 && text[i] != 0; ++i) out += text[i] < 0x80 ? static_cast<char>(text[i]) : '?';
    return out;
}

vst3::tresult Vst3HostContext::getName(vst3::String128 name) {
    if (name == nullptr) return vst3::kInvalidArgument;
    vst3::copyToString128(kToolName, name);
    return vst3::kResultOk;
}

vst3::tresult Vst3HostContext::createInstance(vst3::TUID, vst3::TUID, void** obj) {
    if (obj != nullptr) *obj = nullptr;
    return vst3::kNoInterface;
}

vst3::tresult MemoryStream::read(void* buffer, vst3::int32 numBytes, vst3::int32* numBytesRead) {
    if (buffer == nullptr || numBytes < 0) return vst3::kInvalidArgument;
    const std::size_t count = std::min(static_cast<std::size_t>(numBytes), bytes_.size() - position_);
    std::memcpy(buffer, bytes_.data() + position_, count);
    position_ += count;
    if (numBytesRead != nullptr) *numBytesRead = static_cast<vst3::int32>(count);
    return vst3::kResultOk;
}

vst3::tresult MemoryStream::write(void* buffer, vst3::int32 numBytes, vst3::int32* numBytesWritten) {
    if (buffer == nullptr || numBytes < 0) return vst3::kInvalidArgument;
    if (position_ + static_cast<std::size_t>(numBytes) > kLargestChunk) {
        overflowed_ = true;
        return vst3::kOutOfMemory;
    }
    if (bytes_.size() < position_ + static_cast<std::size_t>(numBytes)) bytes_.resize(position_ + numBytes);
    std::memcpy(bytes_.data() + position_, buffer, static_cast<std::size_t>(numBytes));
    position_ += static_cast<std::size_t>(numBytes);
    if (numBytesWritten != nullptr) *numBytesWritten = numBytes;
    return vst3::kResultOk;
}

vst3::tresult MemoryStream::seek(vst3::int64 pos, vst3::int32 mode, vst3::int64* result) {
    const vst3::int64 base = mode == kIBSeekSet   ? 0
                             : mode == kIBSeekCur ? static_cast<vst3::int64>(position_)
                             : mode == kIBSeekEnd ? static_cast<vst3::int64>(bytes_.size())
                                                  : -1;
    if (base < 0) return vst3::kInvalidArgument;
    const vst3::int64 target = base + pos;
    if (target < 0 || target > static_cast<vst3::int64>(bytes_.size())) return vst3::kInvalidArgument;
    position_ = static_cast<std::size_t>(target);
    if (result != nullptr) *result = target;
    return vst3::kResultOk;
}

vst3::tresult MemoryStream::tell(vst3::int64* pos) {
    if (pos == nullptr) return vst3::kInvalidArgument;
    *pos = static_cast<vst3::int64>(position_);
    return vst3::kResultOk;
}

vst3::tresult ParameterPoint::getPoint(vst3::int32 index, vst3::int32& sampleOffset, vst3::ParamValue& value) {
    if (index != 0) return vst3::kInvalidArgument;
    sampleOffset = 0;
    value = value_;
    return vst3::kResultOk;
}

void PendingChanges::set(vst3::ParamID id, vst3::ParamValue value) {
    for (ParameterPoint& point : points_) {
        if (point.getParameterId() == id) {
            point = ParameterPoint(id, value);
            return;
        }
    }
    points_.emplace_back(id, value);
}

vst3::IParamValueQueue* PendingChanges::getParameterData(vst3::int32 index) {
    if (index < 0 || static_cast<std::size_t>(index) >= points_.size()) return nullptr;
    return &points_[static_cast<std::size_t>(index)];
}

}  // namespace render
