// One effect instance driven by the fuzz input through its AEffect record
// (the host kit's VST 2.4 instance, under the host's recording callback),
// next to everything the host expects of it: the test model of the chain
// (seeded as the instance is), the parameter values and program name last
// set, and the chunk block last handed out. Every operation checks the
// invariants that concern it.
#pragma once

#include <cstdint>
#include <vector>

#include "aeffect.h"
#include "byte_reader.h"
#include "fuzz_operations.h"
#include "shared_library.h"
#include "tone_model.h"
#include "vst2_entry.h"
#include "vst2_instance.h"

namespace fuzzing::vst2_target {

// What the host callback has seen; the fuzz target runs on one thread.
struct HostRecord {
    static vst::intptr versionAnswer;
    static long unexpectedCalls;  // any call but the entry's version request
    static vst::intptr VST_CALL callback(vst::AEffect* effect, vst::int32 opcode, vst::int32 index,
                                         vst::intptr value, void* ptr, float opt);
};

class PluginUnderFuzz {
public:
    explicit PluginUnderFuzz(const hostkit::SharedLibrary& library) : library_(library) {}
    ~PluginUnderFuzz() { destroy(); }
    PluginUnderFuzz(const PluginUnderFuzz&) = delete;
    PluginUnderFuzz& operator=(const PluginUnderFuzz&) = delete;

    bool alive() const { return static_cast<bool>(effect_); }
    // The operation of kind (fuzz_operations.h), reading its arguments from in.
    void perform(OperationKind kind, ByteReader& in);
    // getParameter gives back exactly what was stored, and the effect never
    // called its host.
    void checkInvariants() const;

private:
    // One for each kind, defined with what it checks in plugin_under_fuzz.cpp.
    template <OperationKind kind>
    void operation(ByteReader& in);
    // effClose, answered 1; nothing of the instance is used afterwards.
    void destroy();

    void expectSetSampleRate(vst::int32 index, vst::intptr value, float rate);
    void expectGetChunk(vst::int32 index, bool nullSlot);
    void expectSetChunk(const void* data, vst::intptr value);
    void expectSetChunkFromHost(const std::vector<unsigned char>& bytes, vst::intptr value, bool nullPointer);
    void storeChunkValues(const unsigned char* bytes);
    // recoveryCheck: ordinary audio in, and the output must not be stuck at
    // the limit; otherwise the audio is decoded from the input.
    template <typename Sample>
    void processBlock(ByteReader& in, vst::int32 frames, std::uint8_t layout, bool recoveryCheck);
    void processBlockOfWidth(bool doublePath, ByteReader& in, vst::int32 frames, std::uint8_t layout,
                             bool recoveryCheck);

    const hostkit::SharedLibrary& library_;
    hostkit::Vst2Instance effect_;
    model::State modelState_;
    float sampleRate_ = model::Settings{}.sampleRate;  // the last rate set
    float parameters_[3] = {0.5f, 0.5f, 0.5f};
    char programName_[vst::kVstMaxProgNameLen + 1] = {};
    const void* lastChunk_ = nullptr;
    float lastChunkValues_[3] = {};  // the values when lastChunk_ was made
};

}  // namespace fuzzing::vst2_target
