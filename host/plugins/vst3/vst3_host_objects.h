// The objects the tool hands to a VST3 plug-in: its host context, memory
// streams for the component's state, and the parameter changes of a block.
// The effect owns them, so the reference counts destroy nothing.
#pragma once

#include <string>
#include <vector>

#include "bstream.h"
#include "host_application.h"
#include "parameter_changes.h"

namespace render {

// A String128 of the plug-in's as text: its ASCII characters, '?' for the rest.
std::string asciiText(const vst3::String128 text);

template <typename Interface>
class HostObject : public Interface {
public:
    vst3::tresult VST3_CALL queryInterface(const vst3::TUID iid, void** obj) override {
        if (obj == nullptr) return vst3::kInvalidArgument;
        *obj = nullptr;
        if (!vst3::sameUid(iid, vst3::FUnknown::iid) && !vst3::sameUid(iid, Interface::iid)) return vst3::kNoInterface;
        *obj = static_cast<Interface*>(this);
        return vst3::kResultOk;
    }
    vst3::uint32 VST3_CALL addRef() override { return 1; }
    vst3::uint32 VST3_CALL release() override { return 1; }

protected:
    HostObject() = default;
    ~HostObject() = default;
};

// The host's name; it creates no objects for the plug-in.
class Vst3HostContext final : public HostObject<vst3::IHostApplication> {
public:
    vst3::tresult VST3_CALL getName(vst3::String128 name) override;
    vst3::tresult VST3_CALL createInstance(vst3::TUID, vst3::TUID, void** obj) override;
};

// A stream over bytes in memory, for getState and setState.
class MemoryStream final : public HostObject<vst3::IBStream> {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::vector<unsigned char> bytes) : bytes_(std::move(bytes)) {}
    const std::vector<unsigned char>& bytes() const { return bytes_; }
    // Whether a write would have taken it past kLargestChunk bytes.
    bool overflowed() const { return overflowed_; }

    vst3::tresult VST3_CALL read(void* buffer, vst3::int32 numBytes, vst3::int32* numBytesRead) override;
    vst3::tresult VST3_CALL write(void* buffer, vst3::int32 numBytes, vst3::int32* numBytesWritten) override;
    vst3::tresult VST3_CALL seek(vst3::int64 pos, vst3::int32 mode, vst3::int64* result) override;
    vst3::tresult VST3_CALL tell(vst3::int64* pos) override;

private:
    std::vector<unsigned char> bytes_;
    std::size_t position_ = 0;
    bool overflowed_ = false;
};

// One value for a parameter at the start of the block.
class ParameterPoint final : public HostObject<vst3::IParamValueQueue> {
public:
    ParameterPoint(vst3::ParamID id, vst3::ParamValue value) : id_(id), value_(value) {}
    vst3::ParamID VST3_CALL getParameterId() override { return id_; }
    vst3::int32 VST3_CALL getPointCount() override { return 1; }
    vst3::tresult VST3_CALL getPoint(vst3::int32 index, vst3::int32& sampleOffset, vst3::ParamValue& value) override;
    vst3::tresult VST3_CALL addPoint(vst3::int32, vst3::ParamValue, vst3::int32&) override {
        return vst3::kResultFalse;
    }

private:
    vst3::ParamID id_;
    vst3::ParamValue value_;
};

// The values set since the last block, handed to the next one.
class PendingChanges final : public HostObject<vst3::IParameterChanges> {
public:
    void set(vst3::ParamID id, vst3::ParamValue value);
    bool empty() const { return points_.empty(); }
    void clear() { points_.clear(); }

    vst3::int32 VST3_CALL getParameterCount() override { return static_cast<vst3::int32>(points_.size()); }
    vst3::IParamValueQueue* VST3_CALL getParameterData(vst3::int32 index) override;
    vst3::IParamValueQueue* VST3_CALL addParameterData(const vst3::ParamID&, vst3::int32& index) override {
        index = -1;
        return nullptr;
    }

private:
    std::vector<ParameterPoint> points_;
};

}  // namespace render
