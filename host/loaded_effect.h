// One effect instance created from a plug-in library the way any host does
// it: through the exported entry and the AEffect record only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "aeffect.h"
#include "host_callback.h"
#include "plugin_library.h"

namespace render {

// The largest chunk the tool takes from a plug-in or a file (16 MiB); a
// plug-in claiming more is refused rather than believed.
inline constexpr std::size_t kLargestChunk = std::size_t{1} << 24;

class LoadedEffect {
public:
    // Loads the library at path and creates one effect through its entry.
    // Throws RuntimeError naming the path when the library does not load,
    // has no entry, the entry returns null or the record is not an effect.
    static std::unique_ptr<LoadedEffect> load(const std::string& path);
    // Sends effClose, then unloads the library.
    ~LoadedEffect();
    LoadedEffect(const LoadedEffect&) = delete;
    LoadedEffect& operator=(const LoadedEffect&) = delete;

    vst::AEffect& aeffect() const { return *effect_; }
    const std::string& path() const { return path_; }
    bool hasFlag(vst::int32 flag) const { return (effect_->flags & flag) != 0; }

    vst::intptr dispatch(vst::int32 opcode, vst::int32 index = 0, vst::intptr value = 0, void* ptr = nullptr,
                         float opt = 0.0f) const;
    // A text request (name, vendor, parameter display, ...) into a zeroed
    // buffer far larger than any interface limit.
    std::string text(vst::int32 opcode, vst::int32 index = 0) const;
    // The answer to effCanDo for capability.
    vst::intptr canDo(const char* capability) const;

    // Index of the parameter whose name matches name ignoring case, or -1.
    vst::int32 parameterIndex(std::string_view name) const;
    void setParameter(vst::int32 index, float value) const { effect_->setParameter(effect_, index, value); }
    float getParameter(vst::int32 index) const { return effect_->getParameter(effect_, index); }

    // The size the effect claims for its whole-state (bank) chunk; 0 when
    // it has none.
    std::int64_t chunkSize() const;
    // The effect's whole-state (bank) chunk; empty when it has none. Throws
    // RuntimeError when it claims more than kLargestChunk bytes.
    std::vector<unsigned char> chunk() const;
    // Restores a whole-state chunk through effSetChunk.
    void setChunk(std::vector<unsigned char> bytes) const;

    // Tells the effect the rate and the largest block before processing.
    void prepare(float sampleRate, vst::int32 blockSize, bool doublePrecision);
    // Switches the effect on for processing (resume, start process) and off.
    void start() const;
    void stop() const;

private:
    LoadedEffect(std::string path, std::unique_ptr<vsthost::PluginLibrary> library, vst::AEffect* effect);

    std::string path_;  // as the user gave it
    std::unique_ptr<vsthost::PluginLibrary> library_;
    vst::AEffect* effect_;
    HostContext context_;  // effect_->user points here
};

// Keeps an effect switched on for processing while it lives.
class ProcessingSession {
public:
    explicit ProcessingSession(const LoadedEffect& effect) : effect_(effect) { effect_.start(); }
    ~ProcessingSession() { effect_.stop(); }
    ProcessingSession(const ProcessingSession&) = delete;
    ProcessingSession& operator=(const ProcessingSession&) = delete;

private:
    const LoadedEffect& effect_;
};

}  // namespace render
