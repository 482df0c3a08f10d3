// A VST 2.4 effect instance created from a plug-in library the way any host
// does it: through the exported entry and the AEffect record only. The host
// kit loads the library and drives the instance; this adds the tool's own
// host callback and its messages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "aeffect.h"
#include "plugins/effect.h"
#include "plugins/vst2/vst2_host_objects.h"
#include "shared_library.h"
#include "vst2_instance.h"

namespace render {

class Vst2Effect final : public Effect {
public:
    // Loads the library at path and creates one effect through its entry.
    // Throws RuntimeError naming the path when the library does not load,
    // has no entry, the entry returns null or the record is not an effect.
    static std::unique_ptr<Vst2Effect> load(const std::string& path);
    // Sends effClose, then unloads the library.
    ~Vst2Effect() override;

    std::string effectName() const override { return text(vst::effGetEffectName); }
    int numInputs() const override { return aeffect().numInputs; }
    int numOutputs() const override { return aeffect().numOutputs; }
    bool processes(bool doublePrecision) const override;
    std::vector<ParameterName> parameterNames() const override;
    void setParameter(std::int32_t index, float value) override { instance_.setParameter(index, value); }
    float parameterValue(std::int32_t index) const override { return getParameter(index); }
    PresetIdentity presetIdentity() const override { return {aeffect().uniqueID, aeffect().version, std::nullopt}; }
    // VST 2.4 plug-ins list no named presets the tool can apply.
    void applyPreset(const std::string& labelOrUri) override;
    std::optional<std::string> noChunkReason() const override;
    std::vector<unsigned char> chunk() const override;
    void setChunk(std::vector<unsigned char> bytes) override;
    void prepare(float sampleRate, std::int32_t blockSize, bool doublePrecision) override;
    void start() override;
    void stop() override;
    void process(float* const* inputs, float* const* outputs, std::int32_t frames) override;
    void process(double* const* inputs, double* const* outputs, std::int32_t frames) override;
    Listing listing() override;

    const vst::AEffect& aeffect() const { return *instance_.aeffect(); }
    bool hasFlag(vst::int32 flag) const { return instance_.hasFlag(flag); }

    vst::intptr dispatch(vst::int32 opcode, vst::int32 index = 0, vst::intptr value = 0, void* ptr = nullptr,
                         float opt = 0.0f) const {
        return instance_.dispatch(opcode, index, value, ptr, opt);
    }
    // A text request (name, vendor, parameter display, ...) into a zeroed
    // buffer far larger than any interface limit.
    std::string text(vst::int32 opcode, vst::int32 index = 0) const { return instance_.text(opcode, index); }
    // The answer to effCanDo for capability.
    vst::intptr canDo(const char* capability) const;

    float getParameter(vst::int32 index) const { return instance_.getParameter(index); }
    // The size it claims for its chunk, unread; 0 when it has none.
    std::int64_t chunkSize() const;

private:
    Vst2Effect(std::string path, std::unique_ptr<hostkit::SharedLibrary> library, vst::AEffect* effect);

    // Declared in the order they must outlive each other: the instance
    // (closed first) calls back into the context, and both live in the library.
    std::unique_ptr<hostkit::SharedLibrary> library_;
    HostContext context_;  // the effect's user field points here
    hostkit::Vst2Instance instance_;
};

}  // namespace render
