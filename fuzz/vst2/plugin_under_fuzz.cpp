// The VST 2.4 target's driver: the built plug-in, loaded as a host loads
// it, and up to three instances at once driven through its entry and
// AEffect record by request sequences decoded from the fuzz input.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "aeffect.h"
#include "audio_recipe.h"
#include "fuzz_check.h"
#include "fuzz_operations.h"
#include "fuzz_values.h"
#include "guarded_buffer.h"
#include "host_value_rules.h"
#include "operation_loop.h"
#include "plugin_loading.h"
#include "plugin_under_fuzz.h"
#include "seeded_model.h"
#include "settings_chunk_model.h"
#include "shared_library.h"
#include "stereo_block.h"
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

// Static, as the callback has no instance to look at: all effects of one input share the answer
// and the count.
vst::intptr HostRecord::versionAnswer = vst::kVstVersion;
long HostRecord::unexpectedCalls = 0;

vst::intptr VST_CALL HostRecord::callback(vst::AEffect* effect, vst::int32 opcode, vst::int32, vst::intptr, void*,
                                          float) {
    // The version question with a null effect is the only call expected. Anything else is counted
    // here and reported by the next checkParameters, outside the plug-in's own call.
    if (effect == nullptr && opcode == vst::audioMasterVersion) return versionAnswer;
    ++unexpectedCalls;
    return 0;
}

namespace {

// Loaded once, before fuzzing starts.
std::unique_ptr<hostkit::SharedLibrary> library;

// Comparing bits tells -0.0 from 0.0 and lets a NaN match itself, which == on floats would not do.
std::uint32_t bitsOf(float value) { return std::bit_cast<std::uint32_t>(value); }

// A zero-terminated host text of up to 63 bytes, terminated early when the
// input holds a zero.
std::string decodeText(ByteReader& in) {
    // Besides exact names the table holds near misses: one character short, one too many, another
    // case. They show that names are matched whole.
    static const char* const kKnown[] = {"plugAsChannelInsert", "plugAsSend", "x2in2out", "receiveVstMidiEvent",
                                         "", "plugAsSen", "x2in2outs", "PlugAsSend", "A program name of thirty chars"};
    const std::uint8_t selector = in.byte();
    // There are nine texts, so selector 14 gives entry 5, "plugAsSen". Selectors from 128 up spell
    // the text out byte by byte.
    if (selector < 128) return kKnown[selector % (sizeof kKnown / sizeof kKnown[0])];
    std::string text;
    const int length = in.byte() % 64;
    for (int i = 0; i < length; ++i) {
        const char c = static_cast<char>(in.byte());
        // Stopping at a zero keeps text.size() equal to the C string's length, on which the buffer
        // size and comparison in dispatch rely.
        if (c == '\0') break;
        text.push_back(c);
    }
    return text;
}

// The answer to a request that reaches the general buffer path: fixed per
// request number, the identity texts 1 when given a buffer, 0 without.
vst::intptr expectedAnswer(vst::int32 opcode, bool nullPointer) {
    switch (opcode) {
        case vst::effGetEffectName:
        case vst::effGetVendorString:
        case vst::effGetProductString:
            return nullPointer ? 0 : 1;
        case vst::effIdentify:
            return vst::fourCharCode("NvEf");
        case vst::effCanBeAutomated:
            return 1;
        case vst::effGetPlugCategory:
            return vst::kPlugCategEffect;
        case vst::effGetVendorVersion:
            return 1000;
        case vst::effGetVstVersion:
            return vst::kVstVersion;
        default:
            // Covers unknown request numbers too, with or without a buffer. Requests with answers
            // of their own, such as effClose, effGetChunk and effCanDo, are handled in dispatch
            // before this is asked.
            return 0;
    }
}

// Bounded-copy form: text, then zeros up to and including position cap.
std::vector<std::uint8_t> boundedText(const char* text, std::size_t cap) {
    // With cap 8, "Bass" gives nine bytes: four letters and five zeros. A text of cap characters
    // or more is cut to cap and still ends in a zero.
    std::vector<std::uint8_t> bytes(cap + 1, 0);
    for (std::size_t i = 0; i < cap && text[i] != '\0'; ++i) bytes[i] = static_cast<std::uint8_t>(text[i]);
    return bytes;
}

// One effect instance driven by the fuzz input through its AEffect record
// (the host kit's VST 2.4 instance, under the host's recording callback),
// next to everything the host expects of it: the test model of the chain
// (seeded as the instance is), the parameter values and program name last
// set, and the chunk block last handed out. Every operation checks the
// invariants that concern it.
class PluginUnderFuzz : NonCopyable {
public:
    explicit PluginUnderFuzz(const hostkit::SharedLibrary& library) : library_(library) {}
    // The operation of kind, then but after kCreate the invariants; whether
    // the instance is open after it (operation_loop.h).
    bool perform(OperationKind kind, ByteReader& in);

private:
    void expectSetSampleRate(vst::int32 index, vst::intptr value, float rate);
    void expectGetChunk(vst::int32 index, bool nullSlot);
    void expectSetChunk(const void* data, vst::intptr value);
    void expectSetChunkFromHost(const std::vector<unsigned char>& bytes, vst::intptr value, bool nullPointer);
    void storeChunkValues(const unsigned char* bytes);
    // One for each kind, defined below with what it checks.
    template <OperationKind kind>
    void operation(ByteReader& in);
    // recoveryCheck: ordinary audio in, and the output must not be stuck at
    // the limit; otherwise the audio is decoded from the input.
    template <typename Sample>
    void processBlock(ByteReader& in, vst::int32 frames, std::uint8_t layout, bool recoveryCheck);
    void processBlockOfWidth(bool doublePath, ByteReader& in, vst::int32 frames, std::uint8_t layout,
                             bool recoveryCheck);
    // getParameter gives back exactly what was stored, and the effect never
    // called its host.
    void checkInvariants() const;

    const hostkit::SharedLibrary& library_;
    hostkit::Vst2Instance effect_;
    model::State modelState_;
    float sampleRate_ = model::Settings{}.sampleRate;  // the last rate set
    float parameters_[3] = {0.5f, 0.5f, 0.5f};
    char programName_[vst::kVstMaxProgNameLen + 1] = {};
    const void* lastChunk_ = nullptr;
    float lastChunkValues_[3] = {};  // the values when lastChunk_ was made
};

}  // namespace

// effClose, answered 1; nothing of the instance is used afterwards.
template <>
void PluginUnderFuzz::operation<kDestroy>(ByteReader&) {
    if (!effect_) return;
    const vst::intptr answer = effect_.close();
    lastChunk_ = nullptr;
    FUZZ_CHECK(answer == 1, "effClose answered %ld", static_cast<long>(answer));
}

// Closes any instance, then calls the entry with a seeded rand; a host that
// answers 0 to the version request must get null.
template <>
void PluginUnderFuzz::operation<kCreate>(ByteReader& in) {
    operation<kDestroy>(in);
    const std::uint32_t seed = in.u32();
    const std::uint8_t flags = in.byte();
    const bool refuse = flags % 8 == 0;
    const char* entryName = (flags & 8) != 0 ? "main" : "VSTPluginMain";

    sampleRate_ = model::Settings{}.sampleRate;
    modelState_ = seededModel(seed);

    HostRecord::versionAnswer = refuse ? 0 : vst::kVstVersion;
    vst::AEffect* effect = library_.symbol<hostkit::Vst2Entry>(entryName)(&HostRecord::callback);
    HostRecord::versionAnswer = vst::kVstVersion;
    if (refuse) {
        FUZZ_CHECK(effect == nullptr, "entry gave an effect to a host that answered version 0");
        return;
    }
    FUZZ_CHECK(effect != nullptr, "entry gave null");
    FUZZ_CHECK(effect->magic == vst::kEffectMagic && effect->numParams == 3 && effect->numInputs == 2 &&
                   effect->numOutputs == 2,
               "new effect's record holds the wrong values");
    effect_ = hostkit::Vst2Instance(effect);
    for (float& value : parameters_) value = 0.5f;
    std::memset(programName_, 0, sizeof programName_);
    std::memcpy(programName_, "Default", 7);
    lastChunk_ = nullptr;
}

template <>
void PluginUnderFuzz::operation<kSetParameter>(ByteReader& in) {
    const vst::int32 index = pickIndex(in);
    const float value = pickFloat(in);
    effect_.setParameter(index, value);
    const float expected = index >= 0 && index < 3 ? model::fromPlainValue(value) : 0.0f;
    if (index >= 0 && index < 3) parameters_[index] = expected;
    const float back = effect_.getParameter(index);
    FUZZ_CHECK(bitsOf(back) == bitsOf(expected), "getParameter(%d) right after setParameter gave %08x, set %08x",
               index, bitsOf(back), bitsOf(expected));
}

template <>
void PluginUnderFuzz::operation<kGetParameter>(ByteReader& in) {
    const vst::int32 index = pickIndex(in);
    const float value = effect_.getParameter(index);
    const float expected = index >= 0 && index < 3 ? parameters_[index] : 0.0f;
    FUZZ_CHECK(bitsOf(value) == bitsOf(expected), "getParameter(%d) gave %08x, expected %08x", index, bitsOf(value),
               bitsOf(expected));
}

void PluginUnderFuzz::expectSetSampleRate(vst::int32 index, vst::intptr value, float rate) {
    const vst::intptr answer = effect_.dispatch(vst::effSetSampleRate, index, value, nullptr, rate);
    FUZZ_CHECK(answer == 0, "effSetSampleRate answered %ld", static_cast<long>(answer));
    sampleRate_ = rate;
}

template <>
void PluginUnderFuzz::operation<kSetSampleRate>(ByteReader& in) {
    expectSetSampleRate(0, 0, pickSampleRate(in));
}

void PluginUnderFuzz::storeChunkValues(const unsigned char* bytes) {
    for (int i = 0; i < 3; ++i) parameters_[i] = model::fromSavedSettings(model::floatAt(bytes + 4 * i));
}

void PluginUnderFuzz::expectGetChunk(vst::int32 index, bool nullSlot) {
    if (nullSlot) {
        const vst::intptr answer = effect_.dispatch(vst::effGetChunk, index, 0, nullptr, 0.0f);
        FUZZ_CHECK(answer == 0, "effGetChunk with no slot answered %ld", static_cast<long>(answer));
        return;
    }
    GuardedBuffer<void*> slot(1, 0);
    const vst::intptr answer = effect_.dispatch(vst::effGetChunk, index, 0, slot.data(), 0.0f);
    slot.checkGuards("chunk address slot");
    FUZZ_CHECK(answer == 12, "effGetChunk answered %ld", static_cast<long>(answer));
    const auto* block = static_cast<const unsigned char*>(slot[0]);
    FUZZ_CHECK(block != nullptr, "effGetChunk stored no address");
    // The earlier block was the effect's to release; only the new one is used.
    lastChunk_ = block;
    for (int i = 0; i < 3; ++i) lastChunkValues_[i] = parameters_[i];
    for (int i = 0; i < 3; ++i) {
        const float value = model::floatAt(block + 4 * i);
        FUZZ_CHECK(bitsOf(value) == bitsOf(parameters_[i]), "chunk value %d has bits %08x, stored %08x", i,
                   bitsOf(value), bitsOf(parameters_[i]));
    }
}

void PluginUnderFuzz::expectSetChunk(const void* data, vst::intptr value) {
    const vst::intptr answer = effect_.dispatch(vst::effSetChunk, 0, value, const_cast<void*>(data), 0.0f);
    FUZZ_CHECK(answer == 0, "effSetChunk answered %ld", static_cast<long>(answer));
    // The byte count is a 32-bit value; fewer than 12 bytes change nothing.
    if (data != nullptr && static_cast<vst::int32>(value) >= 12)
        storeChunkValues(static_cast<const unsigned char*>(data));
}

// The host's bytes in a guarded buffer (or no address at all): the effect
// reads within them and writes nothing into them.
void PluginUnderFuzz::expectSetChunkFromHost(const std::vector<unsigned char>& bytes, vst::intptr value,
                                             bool nullPointer) {
    GuardedBuffer<unsigned char> data(bytes.size(), 0);
    std::copy(bytes.begin(), bytes.end(), data.data());
    const std::vector<std::uint8_t> before = data.snapshot();
    expectSetChunk(nullPointer ? nullptr : data.data(), value);
    data.checkGuards("chunk data");
    FUZZ_CHECK(data.unchangedSince(before), "effSetChunk wrote into the host's chunk");
}

template <>
void PluginUnderFuzz::operation<kSaveState>(ByteReader& in) {
    const std::uint8_t selector = in.byte();
    const vst::int32 index = (selector & 1) != 0 ? pickIndex(in) : 0;
    expectGetChunk(index, selector % 8 == 7);
}

template <>
void PluginUnderFuzz::operation<kLoadState>(ByteReader& in) {
    const std::uint8_t source = in.byte() % 4;
    if (source == 0 && lastChunk_ != nullptr) {
        // The round trip: the effect's own block back gives the values it
        // held when the block was made, as a restore takes them.
        expectSetChunk(lastChunk_, 12);
        for (int i = 0; i < 3; ++i)
            FUZZ_CHECK(bitsOf(parameters_[i]) == bitsOf(model::fromSavedSettings(lastChunkValues_[i])),
                       "round trip changed value %d", i);
        return;
    }
    if (source == 3) {
        expectSetChunk(nullptr, pickValue(in));
        return;
    }
    std::size_t length = in.byte() % 40;
    const vst::intptr value = source == 1 ? static_cast<vst::intptr>(length) : pickValue(in);
    // A host never claims 12 bytes or more with fewer in hand.
    if (static_cast<vst::int32>(value) >= 12 && length < 12) length = 12;
    std::vector<unsigned char> bytes(length);
    for (std::size_t i = 0; i < length; ++i) bytes[i] = (i % 4 == 3 && (in.byte() & 1)) ? 0x3F : in.byte();
    expectSetChunkFromHost(bytes, value, false);
}

// One dispatcher request of any number with arguments of the sizes a host
// gives; known answers and buffer contents are checked.
template <>
void PluginUnderFuzz::operation<kDispatch>(ByteReader& in) {
    const vst::int32 opcode = pickOpcode(in);
    const vst::int32 index = pickIndex(in);
    vst::intptr value = pickValue(in);
    const float opt = pickFloat(in);
    const bool nullPointer = in.byte() % 5 == 0;

    switch (opcode) {
        case vst::effClose:
            operation<kDestroy>(in);
            return;
        case vst::effSetSampleRate:
            expectSetSampleRate(index, value, opt);
            return;
        case vst::effGetChunk:
            expectGetChunk(index, nullPointer);
            return;
        case vst::effSetChunk: {
            const std::size_t length = static_cast<vst::int32>(value) >= 12 ? 12 + in.byte() % 8 : in.byte() % 12;
            std::vector<unsigned char> bytes(length);
            for (std::size_t i = 0; i < length; ++i) bytes[i] = in.byte();
            expectSetChunkFromHost(bytes, value, nullPointer);
            return;
        }
        case vst::effSetProgramName:
        case vst::effCanDo:
        case vst::effString2Parameter: {
            const std::string text = decodeText(in);
            GuardedBuffer<char> buffer(text.size() + 1, 0);
            std::memcpy(buffer.data(), text.c_str(), text.size() + 1);
            const vst::intptr answer = effect_.dispatch(opcode, index, value, nullPointer ? nullptr : buffer.data(), opt);
            buffer.checkGuards("host text");
            FUZZ_CHECK(std::memcmp(buffer.data(), text.c_str(), text.size() + 1) == 0, "the host's text was changed");
            if (opcode == vst::effCanDo) {
                const bool known = !nullPointer && (text == "plugAsChannelInsert" || text == "plugAsSend" ||
                                                    text == "x2in2out");
                FUZZ_CHECK(answer == (known ? 1 : -1), "canDo(\"%s\") answered %ld", text.c_str(),
                           static_cast<long>(answer));
                return;
            }
            if (opcode == vst::effSetProgramName && !nullPointer) {
                std::memset(programName_, 0, sizeof programName_);
                std::strncpy(programName_, text.c_str(), vst::kVstMaxProgNameLen);
            }
            FUZZ_CHECK(answer == 0, "request %d answered %ld", opcode, static_cast<long>(answer));
            return;
        }
        default:
            break;
    }

    // Buffers of the sizes hosts give for each request.
    std::size_t size = 0;
    std::vector<std::uint8_t> expected;  // exact bytes expected in the buffer
    switch (opcode) {
        case vst::effGetProgramName:
            size = vst::kVstMaxProgNameLen + 1;
            expected.assign(programName_, programName_ + size);
            break;
        case vst::effGetParamLabel:
        case vst::effGetParamName:
        case vst::effGetParamDisplay:
            size = vst::kVstMaxParamStrLen + 1;
            if (index >= 0 && index < 3) {
                static const char* const kNames[] = {"Input", "Treble", "Bass"};
                if (opcode == vst::effGetParamLabel) expected = boundedText("", vst::kVstMaxParamStrLen);
                if (opcode == vst::effGetParamName) expected = boundedText(kNames[index], vst::kVstMaxParamStrLen);
            }
            break;
        case vst::effGetEffectName:
            size = vst::kVstMaxEffectNameLen + 1;
            expected = boundedText("Tonnerell3", vst::kVstMaxEffectNameLen);
            break;
        case vst::effGetVendorString:
            size = vst::kVstMaxVendorStrLen + 1;
            expected = boundedText("mossglider", vst::kVstMaxVendorStrLen);
            break;
        case vst::effGetProductString:
            size = vst::kVstMaxProductStrLen + 1;
            expected = boundedText("mossglider Tonnerell3", vst::kVstMaxProductStrLen);
            break;
        case vst::effGetProgramNameIndexed:
            size = vst::kVstMaxProgNameLen + 1;
            break;
        case vst::effEditGetRect:
            size = sizeof(void*);
            break;
        default: {
            static const std::size_t kSizes[] = {0, 8, 64, 512};
            size = kSizes[in.byte() % 4];
            break;
        }
    }
    GuardedBuffer<std::uint8_t> buffer(size, 0xCC);
    const std::vector<std::uint8_t> before = buffer.snapshot();
    // A request that takes an address in its value gets one of a real buffer.
    GuardedBuffer<std::uint8_t> valueBuffer(512, 0);
    if (opcode == vst::effSetSpeakerArrangement) value = reinterpret_cast<vst::intptr>(valueBuffer.data());

    const vst::intptr answer = effect_.dispatch(opcode, index, value, nullPointer ? nullptr : buffer.data(), opt);
    buffer.checkGuards("request buffer");
    valueBuffer.checkGuards("request value buffer");

    const vst::intptr expectedResult = expectedAnswer(opcode, nullPointer);
    FUZZ_CHECK(answer == expectedResult, "request %d answered %ld, expected %ld", opcode, static_cast<long>(answer),
               static_cast<long>(expectedResult));
    if (nullPointer) return;

    const bool textRequest = opcode == vst::effGetParamLabel || opcode == vst::effGetParamName ||
                             opcode == vst::effGetParamDisplay;
    if (textRequest && (index < 0 || index >= 3)) {
        FUZZ_CHECK(buffer.unchangedSince(before), "text request %d for index %d touched the buffer", opcode, index);
    } else if (!expected.empty()) {
        FUZZ_CHECK(std::memcmp(buffer.data(), expected.data(), expected.size()) == 0,
                   "request %d wrote the wrong text", opcode);
    } else if (opcode == vst::effGetParamDisplay) {
        // At most 8 characters, then zeros through position 8.
        bool ended = false;
        for (std::size_t i = 0; i < size; ++i) {
            if (buffer[i] == 0) ended = true;
            FUZZ_CHECK(!ended || buffer[i] == 0, "display text of index %d has bytes after its end", index);
        }
        FUZZ_CHECK(ended, "display text of index %d is not terminated", index);
    }
}

template <typename Sample>
void PluginUnderFuzz::processBlock(ByteReader& in, vst::int32 frames, std::uint8_t layout, bool recoveryCheck) {
    constexpr bool doublePath = sizeof(Sample) == sizeof(double);
    // Frame counts of 0 or below come with small buffers: nothing may be touched.
    const std::size_t bufferFrames = frames > 0 ? static_cast<std::size_t>(frames) : in.byte() % 5;

    const StereoSignal signal = recoveryCheck ? ordinaryAudio(bufferFrames) : decodeAudio(in, bufferFrames, doublePath);
    // The layouts of every format, then VST 2.4's own: null channel arrays,
    // a null channel pointer, and the deprecated accumulating entry
    // (kOldEntry), which must do nothing.
    enum Layout {
        kSeparate, kInPlace, kCrossed, kSharedInput, kHalfInPlace, kNullArray, kNullChannel, kOldEntry, kLayouts
    };
    const auto shape = static_cast<Layout>(layout % kLayouts);
    StereoBlock<Sample> block(signal, shape <= kHalfInPlace ? BufferLayout(shape) : BufferLayout::kSeparate);
    if (shape == kNullChannel) {
        const std::uint8_t which = in.byte();
        ((which & 1) != 0 ? block.inputs : block.outputs)[(which >> 1) & 1] = nullptr;
    }
    const bool oldEntry = shape == kOldEntry && !doublePath;
    const bool nothingToDo = frames <= 0 || shape == kNullArray || shape == kNullChannel || oldEntry;
    Sample** inputArray = shape == kNullArray && (in.byte() & 1) ? nullptr : block.inputs;
    Sample** outputArray = shape == kNullArray && inputArray != nullptr ? nullptr : block.outputs;

    if (!oldEntry) {
        effect_.process(inputArray, outputArray, frames);  // the replacing entry of the block's width
    } else if constexpr (!doublePath) {
        effect_.aeffect()->process(effect_.aeffect(), inputArray, outputArray, frames);
    }
    block.checkGuards();

    const model::Settings settings{parameters_[0], parameters_[1], parameters_[2], sampleRate_};
    if (nothingToDo) {
        FUZZ_CHECK(block.untouched(), "a call with %d frames and layout %d touched a buffer", frames,
                   static_cast<int>(shape));
        // Every call of a processing entry starts a block, with no frames or none.
        if (!oldEntry) model::process<Sample>(modelState_, settings, nullptr, nullptr, nullptr, nullptr, 0);
        return;
    }
    block.checkAgainstModel(modelState_, settings, frames);
    if (recoveryCheck)
        FUZZ_CHECK(block.clearOfTheLimit(), "output stuck at the limit after recovery (rate %g, values %g %g %g)",
                   static_cast<double>(sampleRate_), static_cast<double>(parameters_[0]),
                   static_cast<double>(parameters_[1]), static_cast<double>(parameters_[2]));
}

void PluginUnderFuzz::processBlockOfWidth(bool doublePath, ByteReader& in, vst::int32 frames, std::uint8_t layout,
                                          bool recoveryCheck) {
    if (doublePath) {
        processBlock<double>(in, frames, layout, recoveryCheck);
    } else {
        processBlock<float>(in, frames, layout, recoveryCheck);
    }
}

// One processing call of either width: output equals the model bit for bit,
// stays finite and bounded, and nothing outside the output buffers is
// written.
template <>
void PluginUnderFuzz::operation<kProcess>(ByteReader& in) {
    const std::uint8_t shape = in.byte();
    const vst::int32 frames = pickProcessFrames(in);
    const std::uint8_t layout = in.byte();
    processBlockOfWidth((shape & 1) != 0, in, frames, layout, false);
}

// Sane parameters and an ordinary rate, one block of anything, then a block
// of ordinary audio that must not be stuck at the output limit.
template <>
void PluginUnderFuzz::operation<kRecover>(ByteReader& in) {
    for (vst::int32 index = 0; index < 3; ++index) {
        parameters_[index] = unitFromByte(in.byte());
        effect_.setParameter(index, parameters_[index]);
    }
    expectSetSampleRate(0, 0, pickOrdinaryRate(in));

    const std::uint8_t widths = in.byte();
    const vst::int32 frames = pickProcessFrames(in);
    const std::uint8_t layout = in.byte();
    processBlockOfWidth((widths & 1) != 0, in, frames, layout, false);
    // Separate buffers, 4096 frames: long enough for states the block start
    // keeps (up to 1e6) to settle, and for a sine of 100 frames to cross zero.
    processBlockOfWidth((widths & 2) != 0, in, vst::int32(kLongestBlock), 0, true);
}

bool PluginUnderFuzz::perform(OperationKind kind, ByteReader& in) {
    forKind<OperationCode>(kind, [&]<OperationKind k> { operation<k>(in); });
    if (kind != kCreate && effect_) checkInvariants();
    return static_cast<bool>(effect_);
}

void PluginUnderFuzz::checkInvariants() const {
    for (vst::int32 index = 0; index < 3; ++index) {
        const float value = effect_.getParameter(index);
        FUZZ_CHECK(bitsOf(value) == bitsOf(parameters_[index]), "getParameter(%d) gave bits %08x, stored %08x",
                   index, bitsOf(value), bitsOf(parameters_[index]));
    }
    FUZZ_CHECK(bitsOf(effect_.getParameter(3)) == 0u, "getParameter(3) is not 0.0");
    FUZZ_CHECK(HostRecord::unexpectedCalls == 0, "the effect called its host");
}

}  // namespace fuzzing::vst2_target

void fuzzing::loadPluginUnderFuzz() {
    vst2_target::library =
        openLibrary("TONNERELL3_PLUGIN", TONNERELL3_FUZZ_PLUGIN, "plug-in", {"VSTPluginMain", "main"});
}

void fuzzing::runInput(const std::uint8_t* data, std::size_t size) {
    using namespace vst2_target;
    HostRecord::unexpectedCalls = 0;
    runOperations<PluginUnderFuzz, OperationCode>(data, size, *library, kMaxOperations);
}
