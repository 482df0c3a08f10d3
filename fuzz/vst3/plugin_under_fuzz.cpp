// The VST3 target's driver: the module, loaded as a VST3 host loads it
// (ModuleEntry, GetPluginFactory, through the host kit), and up to two
// instances at once driven through its factory and interfaces only by
// operation sequences decoded from the fuzz input.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "audio_processor.h"
#include "component.h"
#include "edit_controller.h"
#include "fuzz_check.h"
#include "fuzz_operations.h"
#include "fuzz_values.h"
#include "host_application.h"
#include "host_context.h"
#include "host_parameter_changes.h"
#include "host_value_rules.h"
#include "memory_stream.h"
#include "operation_loop.h"
#include "plugin_loading.h"
#include "plugin_factory.h"
#include "plugin_under_fuzz.h"
#include "same_bits.h"
#include "seeded_model.h"
#include "settings_chunk_model.h"
#include "stereo_block.h"
#include "tone_model.h"
#include "vst3_module.h"

namespace fuzzing::vst3_target {

using namespace vst3;

namespace {

// Loaded once, before fuzzing starts.
LoadedModule<hostkit::Vst3Module> loaded{"TONNERELL3_VST3_MODULE", TONNERELL3_FUZZ_PLUGIN, "VST3 module"};

// Pairs an identifier with the answer the class must give for it. pickIdentifier hands that answer
// on as the expected result of queryInterface and createInstance.
struct KnownInterface {
    Uid iid;
    bool implemented;
};

// Every published identifier the layer knows; the class has the first five.
const KnownInterface kInterfaces[] = {
    {FUnknown::iid, true},           {IPluginBase::iid, true},       {IComponent::iid, true},
    {IAudioProcessor::iid, true},    {IEditController::iid, true},   {IPluginFactory::iid, false},
    {IPluginFactory2::iid, false},   {IPluginFactory3::iid, false},  {IBStream::iid, false},
    {IParameterChanges::iid, false}, {IParamValueQueue::iid, false}, {IComponentHandler::iid, false},
    {IConnectionPoint::iid, false},  {IHostApplication::iid, false},
};

// An identifier: a known one, a known one with one bit flipped, or random
// bytes. Answers whether the class implements it.
bool pickIdentifier(ByteReader& in, int8 (&id)[16], const Uid** which) {
    // Selectors below 160 start from the table, so most inputs get past the identifier comparison;
    // the rest spell out sixteen bytes of their own.
    const std::uint8_t selector = in.byte();
    *which = nullptr;
    if (selector < 160) {
        // The table has 14 entries, so selector 17 gives entry 3, IAudioProcessor.
        const KnownInterface& known = kInterfaces[selector % std::size(kInterfaces)];
        std::memcpy(id, known.iid.data(), 16);
        const std::uint8_t flip = in.byte();
        if (flip == 0) {
            *which = &known.iid;
            return known.implemented;
        }
        // The low four bits of flip choose the byte and the next three the bit: 0x35 flips bit 3
        // of byte 5. The top bit chooses nothing, but it makes flip nonzero, so 0x80 still flips
        // bit 0 of byte 0.
        id[flip % 16] = static_cast<int8>(id[flip % 16] ^ (1 << ((flip >> 4) & 7)));
        return false;  // one bit off is another identifier, and none of the known ones
    }
    // Free bytes can still spell a known identifier, so they are looked up in the table before the
    // answer is "not implemented"; otherwise a correct success would be reported as an error.
    for (int8& byte : id) byte = static_cast<int8>(in.byte());
    for (const KnownInterface& known : kInterfaces)
        if (sameUid(id, known.iid)) {
            *which = &known.iid;
            return known.implemented;
        }
    return false;
}

// The one bus that exists in each direction. It is the expected answer for getBusInfo and
// activateBus, whose arguments may be out of range on either side.
bool isStereoAudioBus(MediaType type, BusDirection dir, int32 index) {
    return type == kAudio && (dir == kInput || dir == kOutput) && index == 0;
}

// One VST3 instance driven by the fuzz input through the module's factory
// and interfaces only, next to everything a host expects of it: the test
// model of the chain (seeded as the instance is), the values last set, the
// set-up last taken and whether it is active. Every operation checks the
// answers and effects that concern it.
class PluginUnderFuzz : NonCopyable {
public:
    // Opens nothing: the three role pointers stay null until kCreate runs. The factory is kept by
    // reference and must outlive this object.
    explicit PluginUnderFuzz(vst3::IPluginFactory& factory) : factory_(factory) {}
    // The operation of kind, then but after kCreate the invariants; whether
    // the instance is open after it (operation_loop.h).
    bool perform(OperationKind kind, ByteReader& in);

private:
    bool takesBlock(const vst3::ProcessData& data, bool buffersValid) const;
    void expectChanges(vst3::IParameterChanges* changes);
    // One for each kind, defined below with what it checks.
    template <OperationKind kind>
    void operation(ByteReader& in);
    // Sample and declaredDouble must agree, since one gives the buffers their type and the other
    // is what the plug-in is told; kProcess picks both together.
    template <typename Sample>
    void processBlock(ByteReader& in, vst3::int32 frames, bool declaredDouble);
    // The values read back are exactly those set; the reference count is
    // the three roles'.
    void checkInvariants();

    vst3::IPluginFactory& factory_;
    // Three views of one object, each holding its own reference. They are set together by kCreate
    // and cleared together by kDestroy, and a null component_ means that no instance is open.
    vst3::IComponent* component_ = nullptr;
    vst3::IAudioProcessor* processor_ = nullptr;
    vst3::IEditController* controller_ = nullptr;
    hostkit::HostApplication context_{"Tonnerell3 test host"};

    // Carried from one processed block to the next, so the comparison covers the audio's memory
    // across blocks and not just within one.
    model::State modelState_;
    // The model's state as the instance was created: setActive(true) on an
    // inactive instance goes back to it.
    model::State createdState_;
    // The processor's values (queues, setState), the controller's
    // (setParamNormalized, setState, setComponentState), and the ones a saved
    // state holds: each the last one set by any of these.
    float processorValues_[3] = {0.5f, 0.5f, 0.5f};
    float controllerValues_[3] = {0.5f, 0.5f, 0.5f};
    float savedValues_[3] = {0.5f, 0.5f, 0.5f};
    float sampleRate_ = 44100.0f;
    vst3::int32 sampleSize_ = vst3::kSample32;
    // Until a set-up is taken, no frame count is too large.
    vst3::int32 maxBlock_ = 0x7FFFFFFF;
    bool active_ = false;
};

}  // namespace

// Gives back every reference; the last release must answer 0.
template <>
void PluginUnderFuzz::operation<kDestroy>(ByteReader&) {
    // With nothing open this does nothing, which lets kCreate call it unconditionally.
    if (component_ == nullptr) return;
    processor_->release();
    controller_->release();
    // Released last, so its answer covers all three references: the one from createInstance and
    // the two from queryInterface.
    const uint32 left = component_->release();
    FUZZ_CHECK(left == 0, "the last release answers %u", unsigned(left));
    // The one reference left is the context's own; a higher count would mean the instance kept one
    // past its end.
    FUZZ_CHECK(context_.references == 1, "the host context's references are given back");
    // Marks the instance as closed, so perform skips the invariants and reports it as not open.
    component_ = nullptr;
    processor_ = nullptr;
    controller_ = nullptr;
}

// Releases any instance, then creates one from a seeded rand.
template <>
void PluginUnderFuzz::operation<kCreate>(ByteReader& in) {
    // The old references must go before the pointers are overwritten, or they could no longer be
    // released.
    operation<kDestroy>(in);
    // The seed is set before createInstance below, so that the instance and the model start from
    // the same random sequence. The second copy stays unchanged for later reactivations.
    modelState_ = createdState_ = seededModel(in.u32());
    // From here to active_, the expectations return to what a new instance must show: values of
    // 0.5, 44100 Hz, 32-bit samples, no block limit, inactive.
    std::fill(std::begin(processorValues_), std::end(processorValues_), 0.5f);
    std::fill(std::begin(controllerValues_), std::end(controllerValues_), 0.5f);
    std::fill(std::begin(savedValues_), std::end(savedValues_), 0.5f);
    sampleRate_ = 44100.0f;
    sampleSize_ = kSample32;
    maxBlock_ = 0x7FFFFFFF;
    active_ = false;

    PClassInfo info;
    FUZZ_CHECK(factory_.getClassInfo(0, &info) == kResultOk, "getClassInfo(0)");
    void* obj = nullptr;
    FUZZ_CHECK(factory_.createInstance(info.cid, IComponent::iid.data(), &obj) == kResultOk && obj != nullptr,
               "createInstance for IComponent");
    component_ = static_cast<IComponent*>(obj);
    FUZZ_CHECK(component_->initialize(&context_) == kResultOk, "initialize");
    // This query and the next add one reference each, making the three that checkInvariants counts
    // on.
    FUZZ_CHECK(component_->queryInterface(IAudioProcessor::iid.data(), reinterpret_cast<void**>(&processor_)) ==
                   kResultOk,
               "IAudioProcessor");
    FUZZ_CHECK(component_->queryInterface(IEditController::iid.data(), reinterpret_cast<void**>(&controller_)) ==
                   kResultOk,
               "IEditController");
}

// queryInterface on one role with a known identifier, a near miss or random
// bytes: found exactly for the five interfaces of the class.
template <>
void PluginUnderFuzz::operation<kQuery>(ByteReader& in) {
    // The same question may go to any role, and the answer must not depend on which one was asked.
    FUnknown* roles[3] = {component_, processor_, controller_};
    FUnknown* role = roles[in.byte() % 3];
    int8 id[16];
    const Uid* which = nullptr;
    const bool implemented = pickIdentifier(in, id, &which);
    // A pointer that is not null beforehand, so the check for null after a refusal proves that the
    // plug-in wrote it.
    void* obj = reinterpret_cast<void*>(1);
    const tresult result = role->queryInterface(id, &obj);
    FUZZ_CHECK((result == kResultOk) == implemented, "queryInterface answered %d", int(result));
    if (!implemented) {
        FUZZ_CHECK(obj == nullptr, "a refused queryInterface leaves null");
        return;
    }
    // Each interface has its own address within the object. FUnknown and IPluginBase must come
    // back as the component's address even when the processor or controller is asked, so a host
    // can compare identities.
    void* expected = static_cast<IComponent*>(component_);
    if (sameUid(id, IAudioProcessor::iid)) expected = processor_;
    if (sameUid(id, IEditController::iid)) expected = controller_;
    FUZZ_CHECK(obj == expected, "queryInterface found another object");
    // Gives back the reference the query added; without this the count in checkInvariants would be
    // one too high.
    static_cast<FUnknown*>(obj)->release();
}

// Stores a value through the controller. The controller's and the saved values follow, but
// processorValues_ does not: the audio keeps its old setting until a parameter queue or setState
// brings a new one.
template <>
void PluginUnderFuzz::operation<kSetParameter>(ByteReader& in) {
    const ParamID id = pickParameterId(in);
    const double value = pickParameterValue(in);
    const tresult result = controller_->setParamNormalized(id, value);
    FUZZ_CHECK((result == kResultOk) == (id < 3), "setParamNormalized(%u) answered %d", unsigned(id), int(result));
    if (id < 3) controllerValues_[id] = savedValues_[id] = model::fromNormalizedValue(value);
}

// Checks the display text of a value: one to eight visible ASCII characters without spaces, then
// zeros to the end of the 128-unit string.
template <>
void PluginUnderFuzz::operation<kValueText>(ByteReader& in) {
    const ParamID id = pickParameterId(in);
    const double value = pickParameterValue(in);
    String128 text;
    // The filler shows both whether a refused request wrote anything and whether an accepted one
    // cleared the whole string.
    std::fill(std::begin(text), std::end(text), char16(0x5A5A));
    const tresult result = controller_->getParamStringByValue(id, value, text);
    FUZZ_CHECK((result == kResultOk) == (id < 3), "getParamStringByValue(%u) answered %d", unsigned(id), int(result));
    if (result != kResultOk) {
        FUZZ_CHECK(text[0] == char16(0x5A5A), "a refused text request leaves the string");
        return;
    }
    int length = 0;
    // The bound of 128 keeps the scan inside the string if no terminator was written; the length
    // check below then fails.
    while (length < 128 && text[length] != 0) {
        FUZZ_CHECK(text[length] > 0x20 && text[length] < 0x7F, "display character %d is %u", length,
                   unsigned(text[length]));
        ++length;
    }
    FUZZ_CHECK(length >= 1 && length <= 8, "display text of %d characters", length);
    // A text of three characters needs units 3 to 127 to be zero; a unit left unwritten still
    // holds the filler.
    for (int i = length; i < 128; ++i) FUZZ_CHECK(text[i] == 0, "unit %d after the text is not zero", i);
}

// Whether a text parses is not predicted. The checks are that an unknown id is refused, that an
// accepted text gives a value in [0, 1], and that a refused one leaves the value alone.
template <>
void PluginUnderFuzz::operation<kTextValue>(ByteReader& in) {
    // Mostly characters that occur in numbers, so that many texts come close to parsing. The
    // modulus below leaves out the terminating zero, giving 19 choices: byte 20 picks '1'. Bytes
    // from 240 up take any 16-bit unit, including a zero that ends the text early.
    static const char kAlphabet[] = "0123456789.-+eE ,xn";
    const ParamID id = pickParameterId(in);
    const int length = in.byte() % 20;
    std::vector<char16> text;
    for (int i = 0; i < length; ++i) {
        const std::uint8_t c = in.byte();
        text.push_back(c < 240 ? char16(kAlphabet[c % (sizeof kAlphabet - 1)]) : char16(in.u16()));
    }
    text.push_back(0);
    // Lies outside [0, 1], so it cannot be mistaken for a parsed result.
    ParamValue value = -42.0;
    const tresult result = controller_->getParamValueByString(id, text.data(), value);
    if (id >= 3) FUZZ_CHECK(result != kResultOk, "getParamValueByString(%u) accepted", unsigned(id));
    // NaN fails both comparisons, so an accepted text that yields NaN is caught as well.
    if (result == kResultOk)
        FUZZ_CHECK(value >= 0.0 && value <= 1.0, "a text read back as %g", value);
    else
        FUZZ_CHECK(value == -42.0, "a refused text changed the value");
}

template <>
void PluginUnderFuzz::operation<kParameterInfo>(ByteReader& in) {
    const int32 index = pickIndex(in);
    ParameterInfo info;
    // Filled with a pattern so that a field the plug-in forgets, such as stepCount, does not pass
    // for zero by chance.
    std::memset(&info, 0x5A, sizeof info);
    const tresult result = controller_->getParameterInfo(index, info);
    FUZZ_CHECK((result == kResultOk) == (index >= 0 && index < 3), "getParameterInfo(%d) answered %d", int(index),
               int(result));
    if (result == kResultOk)
        FUZZ_CHECK(info.id == ParamID(index) && info.defaultNormalizedValue == 0.5 &&
                       info.flags == ParameterInfo::kCanAutomate && info.stepCount == 0,
                   "parameter info %d", int(index));
    FUZZ_CHECK(controller_->getParameterCount() == 3, "parameter count");
}

// A stream of random length and behaviour: taken exactly when it holds 12
// readable bytes, each value limited to [0, 1]; else nothing changes.
template <>
void PluginUnderFuzz::operation<kLoadState>(ByteReader& in) {
    const std::uint8_t target = in.byte() % 3;
    // Bit 0 makes the stream refuse, bit 1 hands over a null stream, and bits 2 to 5 set
    // largestTransfer, where zero keeps the stream's default. With flags 0x0C it is 3.
    const std::uint8_t flags = in.byte();
    const std::vector<unsigned char> bytes = pickStateBytes(in, flags);
    hostkit::MemoryStream stream(bytes);
    stream.refuse = flags & 1;
    if ((flags >> 2) & 15) stream.largestTransfer = (flags >> 2) & 15;
    IBStream* handed = (flags & 2) ? nullptr : &stream;
    tresult result;
    if (target == 0) result = component_->setState(handed);
    else if (target == 1) result = controller_->setComponentState(handed);
    else result = controller_->setState(handed);
    // largestTransfer has no part in this, so a 12-byte state must be accepted however small the
    // transfers are; 11 or 13 bytes must be refused.
    const bool takes = handed != nullptr && !stream.refuse && bytes.size() == 12;
    FUZZ_CHECK((result == kResultOk) == takes, "a state of %zu bytes answered %d", bytes.size(), int(result));
    FUZZ_CHECK(stream.references == 1, "the stream's references are given back");
    // The expected values stay as they were, so the invariants after this operation catch a
    // refused state that was partly stored.
    if (!takes) return;
    // setState is one method of both roles; setComponentState the controller's.
    for (int i = 0; i < 3; ++i) {
        // Three floats at offsets 0, 4 and 8, in parameter order, limited before they are compared
        // with anything.
        const float restored = model::fromSavedSettings(model::floatAt(bytes.data() + 4 * i));
        controllerValues_[i] = savedValues_[i] = restored;
        // Target 1 is setComponentState, which leaves the processor's values, and so the sound,
        // unchanged.
        if (target != 1) processorValues_[i] = restored;
    }
}

// Either role must write the same state: the values set last by any route. If the controller sets
// parameter 0 and a queue then changes it, the saved value is the queue's while the controller
// still reads its own.
template <>
void PluginUnderFuzz::operation<kSaveState>(ByteReader& in) {
    const std::uint8_t target = in.byte() % 2;
    const std::uint8_t flags = in.byte();
    hostkit::MemoryStream stream;
    stream.refuse = flags & 1;
    if ((flags >> 2) & 15) stream.largestTransfer = (flags >> 2) & 15;
    IBStream* handed = (flags & 2) ? nullptr : &stream;
    const tresult result = target == 0 ? component_->getState(handed) : controller_->getState(handed);
    const bool writes = handed != nullptr && !stream.refuse;
    FUZZ_CHECK((result == kResultOk) == writes, "getState answered %d", int(result));
    if (writes)
        FUZZ_CHECK(stream.bytes ==
                       model::chunkOf({savedValues_[0], savedValues_[1], savedValues_[2]}),
                   "the state is not the chunk of the values last set (%zu bytes)", stream.bytes.size());
    FUZZ_CHECK(stream.references == 1, "the stream's references are given back");
}

// Offers a set-up that may be invalid in rate, block size or sample size. A refused one must leave
// the earlier set-up in force, which later process calls verify.
template <>
void PluginUnderFuzz::operation<kSetup>(ByteReader& in) {
    const double rate = pickDoubleRate(in);
    const int32 block = pickMaxBlock(in);
    const int32 size = pickSampleSize(in);
    // The process mode, 0 to 3, is not part of the expected answer, so each of them must be
    // accepted.
    ProcessSetup setup{int32(in.byte() % 4), size, block, rate};
    const tresult result = processor_->setupProcessing(setup);
    // Validity is judged after narrowing to float: a rate of 1e39 becomes infinite and 1e-50
    // becomes 0, so both must be refused although they are finite and positive as doubles.
    const float narrowed = static_cast<float>(rate);
    const bool takes =
        std::isfinite(narrowed) && narrowed > 0.0f && block > 0 && (size == kSample32 || size == kSample64);
    FUZZ_CHECK((result == kResultOk) == takes, "setupProcessing(%g Hz, %d, %d) answered %d", rate, int(block),
               int(size), int(result));
    if (takes) {
        // Taken while active, it starts the audio afresh, as a reactivation.
        if (active_) modelState_ = createdState_;
        sampleRate_ = narrowed;
        sampleSize_ = size;
        maxBlock_ = block;
    }
}

// Bit 2 restarts the component, with bit 5 choosing a null context; bit 0 calls setActive with bit
// 1 as its value; bit 3 calls setProcessing with bit 4. Flags 7 on an active instance restart and
// then activate it, and as the restart cleared active_, the model starts afresh.
template <>
void PluginUnderFuzz::operation<kActivate>(ByteReader& in) {
    const std::uint8_t flags = in.byte();
    if (flags & 4) {
        FUZZ_CHECK(component_->terminate() == kResultOk, "terminate");
        // A restart ends activation but is expected to keep the parameter values, the set-up and
        // the three references, so nothing else is reset here.
        active_ = false;
        FUZZ_CHECK(component_->initialize((flags & 32) ? nullptr : &context_) == kResultOk, "initialize again");
    }
    if (flags & 1) {
        const bool activating = (flags >> 1) & 1;
        // Must succeed even when the instance is already in the requested state; in that case the
        // audio goes on without a reset.
        FUZZ_CHECK(component_->setActive(TBool(activating)) == kResultOk, "setActive");
        // Activation starts the audio afresh, as a new instance.
        if (activating && !active_) modelState_ = createdState_;
        active_ = activating;
    }
    // Changes no expectation: whether process takes a block depends on setActive and not on this
    // call.
    if (flags & 8) FUZZ_CHECK(processor_->setProcessing(TBool((flags >> 4) & 1)) == kResultOk, "setProcessing");
}

template <>
void PluginUnderFuzz::operation<kBuses>(ByteReader& in) {
    const std::uint8_t call = in.byte() % 6;
    // Subtracting 1 gives types and directions from -1 to 2, so values just outside the valid
    // range are tried on both sides.
    const MediaType type = MediaType(in.byte() % 4) - 1;
    const BusDirection dir = BusDirection(in.byte() % 4) - 1;
    // Read for every call, even those that ignore it, so the arguments start at the same place in
    // the input.
    const int32 index = pickIndex(in);
    switch (call) {
        case 0: {
            const int32 count = component_->getBusCount(type, dir);
            FUZZ_CHECK(count == (type == kAudio && (dir == kInput || dir == kOutput) ? 1 : 0), "bus count %d",
                       int(count));
            break;
        }
        case 1: {
            BusInfo bus;
            std::memset(&bus, 0x5A, sizeof bus);
            const tresult result = component_->getBusInfo(type, dir, index, bus);
            FUZZ_CHECK((result == kResultOk) == isStereoAudioBus(type, dir, index), "getBusInfo answered %d",
                       int(result));
            if (result == kResultOk)
                FUZZ_CHECK(bus.channelCount == 2 && bus.busType == kMain && bus.direction == dir, "bus info");
            break;
        }
        case 2: {
            const tresult result = component_->activateBus(type, dir, index, TBool(in.byte() & 1));
            FUZZ_CHECK((result == kResultOk) == isStereoAudioBus(type, dir, index), "activateBus answered %d",
                       int(result));
            break;
        }
        case 3: {
            SpeakerArrangement ins[2], outs[2];
            // Stereo is listed twice so that the accepted case, stereo on both sides, comes up
            // often. Picks of 200 and above read any 64-bit arrangement.
            static const SpeakerArrangement kArrangements[] = {SpeakerArr::kStereo, SpeakerArr::kStereo,
                                                               SpeakerArr::kMono, SpeakerArr::kEmpty, 0x7};
            for (SpeakerArrangement* list : {ins, outs})
                for (int i = 0; i < 2; ++i) {
                    const std::uint8_t pick = in.byte();
                    list[i] = pick < 200 ? kArrangements[pick % 5] : in.u64();
                }
            // The remainder by 3 is the number of inputs and the next base-3 digit the number of
            // outputs, so 4 means one of each. Bits 6 and 7 replace the lists with null. Counts
            // stay at 2 or below, the length of the lists.
            const std::uint8_t counts = in.byte();
            const int32 numIns = counts % 3, numOuts = (counts / 3) % 3;
            const bool nullIns = counts & 0x40, nullOuts = counts & 0x80;
            const tresult result = processor_->setBusArrangements(nullIns ? nullptr : ins, numIns,
                                                                  nullOuts ? nullptr : outs, numOuts);
            const bool stereo = numIns == 1 && numOuts == 1 && !nullIns && !nullOuts && ins[0] == SpeakerArr::kStereo &&
                                outs[0] == SpeakerArr::kStereo;
            FUZZ_CHECK((result == kResultTrue) == stereo, "setBusArrangements answered %d", int(result));
            break;
        }
        case 4: {
            // A marker that must survive a refused request. For a known bus the answer must be
            // stereo even after other arrangements were proposed through call 3.
            SpeakerArrangement arrangement = 12345;
            const tresult result = processor_->getBusArrangement(dir, index, arrangement);
            const bool known = (dir == kInput || dir == kOutput) && index == 0;
            FUZZ_CHECK((result == kResultOk) == known, "getBusArrangement answered %d", int(result));
            FUZZ_CHECK(arrangement == (known ? SpeakerArr::kStereo : 12345u), "arrangement");
            break;
        }
        default: {
            // Here index serves as the sample size; 0 and 1 are the 32-bit and 64-bit constants.
            FUZZ_CHECK((processor_->canProcessSampleSize(index) == kResultTrue) == (index == 0 || index == 1),
                       "canProcessSampleSize(%d)", int(index));
            FUZZ_CHECK(processor_->getLatencySamples() == 0 && processor_->getTailSamples() == 0, "latency, tail");
            TUID classId;
            FUZZ_CHECK(component_->getControllerClassId(classId) != kResultOk, "no separate controller class");
            FUZZ_CHECK(controller_->createView("editor") == nullptr, "no editor");
            break;
        }
    }
}

// createInstance with the class or another, and any interface.
template <>
void PluginUnderFuzz::operation<kFactory>(ByteReader& in) {
    PClassInfo info;
    FUZZ_CHECK(factory_.getClassInfo(0, &info) == kResultOk, "getClassInfo(0)");
    int8 cid[16];
    bool rightClass = in.byte() < 128;
    if (rightClass)
        std::memcpy(cid, info.cid, 16);
    else {
        for (int8& byte : cid) byte = static_cast<int8>(in.byte());
        // Random bytes could equal the real class identifier, so the expectation comes from
        // comparing them and not from the branch taken.
        rightClass = std::memcmp(cid, info.cid, 16) == 0;
    }
    int8 iid[16];
    const Uid* which = nullptr;
    const bool implemented = pickIdentifier(in, iid, &which);
    void* obj = reinterpret_cast<void*>(1);
    const tresult result = factory_.createInstance(cid, iid, &obj);
    FUZZ_CHECK((result == kResultOk) == (rightClass && implemented), "createInstance answered %d", int(result));
    if (result != kResultOk) {
        FUZZ_CHECK(obj == nullptr, "a refused createInstance leaves null");
        return;
    }
    // The object is released without being initialized, so creation alone must leave exactly one
    // reference and no other owner.
    const uint32 left = static_cast<FUnknown*>(obj)->release();
    FUZZ_CHECK(left == 0, "a new instance's one reference; release answered %u", unsigned(left));
    PClassInfo other;
    const int32 index = pickIndex(in);
    FUZZ_CHECK((factory_.getClassInfo(index, &other) == kResultOk) == (index == 0), "getClassInfo(%d)", int(index));
}

// Predicts whether process must accept a block, from the activation and set-up last taken. With a
// largest block of 512, 512 frames fit and 513 do not.
bool PluginUnderFuzz::takesBlock(const ProcessData& data, bool buffersValid) const {
    if (!active_ || data.numSamples < 0 || data.numSamples > maxBlock_ || data.symbolicSampleSize != sampleSize_)
        return false;
    // An empty block needs no usable buffers, because hosts send such calls just to deliver
    // parameter changes. It must still pass the activation and sample-size tests above.
    return data.numSamples == 0 || buffersValid;
}

// Call this just for blocks the plug-in takes. The last point of a queue counts whatever its
// offset, empty queues change nothing, and a later queue for the same id replaces an earlier one.
// controllerValues_ is left alone, since a host tells the controller separately.
void PluginUnderFuzz::expectChanges(IParameterChanges* changes) {
    if (changes == nullptr) return;
    for (const hostkit::ParamValueQueue& queue : static_cast<hostkit::ParameterChanges*>(changes)->queues)
        if (queue.id < 3 && !queue.points.empty())
            processorValues_[queue.id] = savedValues_[queue.id] = model::fromNormalizedValue(queue.points.back().second);
}

// Builds one process call from the input, possibly with one fault, predicts the answer, makes the
// call and compares. The reads are in a fixed order: layout, fault argument, parameter queues,
// then audio.
template <typename Sample>
void PluginUnderFuzz::processBlock(ByteReader& in, int32 frames, bool declaredDouble) {
    const std::uint8_t layout = in.byte();
    const int mode = layout & 3;                // separate, in place, crossed, one input for both
    const int fault = ((layout >> 2) & 15) % 10;  // 0: none
    const bool secondBus = layout & 0x40;
    const std::uint8_t faultArgument = in.byte();

    // Parameter queues, as a host fills them (ids, point counts, offsets and values of any kind).
    hostkit::ParameterChanges changes;
    const std::uint8_t changeFlags = in.byte();
    for (int q = (changeFlags >> 1) % 5; q > 0; --q) {
        const ParamID id = pickParameterId(in);
        std::vector<std::pair<int32, ParamValue>> points;
        for (int p = in.byte() % 5; p > 0; --p) {
            // Read as signed 16 bits, so 0xFFFF is offset -1; offsets before or beyond the block
            // are meant to occur.
            const int32 offset = int32(std::int16_t(in.u16()));
            points.emplace_back(offset, pickParameterValue(in));
        }
        changes.add(id, std::move(points));
    }
    changes.missing = (changeFlags >> 4) & 1;
    // The queues are decoded even when null is handed over, so this bit does not shift the rest of
    // the input.
    IParameterChanges* handedChanges = (changeFlags & 1) ? &changes : nullptr;

    // The length of the real buffers: at most kLongestBlock, and 0 for empty or negative counts. A
    // claim longer than the buffers must be refused before any sample is touched.
    const std::size_t n = frames > 0 && std::size_t(frames) <= kLongestBlock ? std::size_t(frames)
                          : frames > 0                                      ? kLongestBlock
                                                                            : 0;
    StereoBlock<Sample> block(n > 0 ? decodeAudio(in, n, declaredDouble) : StereoSignal{}, BufferLayout(mode));
    Sample** inputs = block.inputs;
    Sample** outputs = block.outputs;

    // A second bus of each direction for a host that claims one more.
    const auto busOf = [](Sample** channels) {
        return stereoBus<AudioBusBuffers>(channels, &AudioBusBuffers::numChannels, &AudioBusBuffers::channelBuffers32,
                                          &AudioBusBuffers::channelBuffers64);
    };
    // The second bus reuses the first one's channels. Validity is judged on bus 0 alone, so
    // claiming two buses must not change the answer.
    AudioBusBuffers inBus[2] = {busOf(inputs), busOf(inputs)}, outBus[2] = {busOf(outputs), busOf(outputs)};

    ProcessData data{};
    data.processMode = kRealtime;
    data.symbolicSampleSize = declaredDouble ? kSample64 : kSample32;
    data.numSamples = frames;
    data.numInputs = data.numOutputs = secondBus ? 2 : 1;
    data.inputs = inBus;
    data.outputs = outBus;
    data.inputParameterChanges = handedChanges;
    switch (fault) {
        case 1: data.numInputs = 0; break;
        case 2: data.numOutputs = 0; break;
        case 3: data.inputs = nullptr; break;
        case 4: data.outputs = nullptr; break;
        // Gives 0 to 3 channels. Counts of 2 and 3 are still valid, which is why buffersValid
        // tests the number itself and not the fault.
        case 5: inBus[0].numChannels = faultArgument % 4; break;
        case 6: outBus[0].numChannels = faultArgument % 4; break;
        // Bit 1 of the argument picks the direction and bit 0 the channel: 3 removes the right
        // output.
        case 7: (faultArgument & 2 ? outputs : inputs)[faultArgument & 1] = nullptr; break;
        case 8: inBus[0] = busOf(nullptr); break;
        case 9: outBus[0] = busOf(nullptr); break;
        default: break;
    }
    const bool buffersValid = data.numInputs >= 1 && data.numOutputs >= 1 && data.inputs != nullptr &&
                              data.outputs != nullptr && inBus[0].numChannels >= 2 && outBus[0].numChannels >= 2 &&
                              fault != 7 && fault != 8 && fault != 9;
    // Settled before the call, so nothing the plug-in does can influence its own expected answer.
    const bool takes = takesBlock(data, buffersValid);

    const tresult result = processor_->process(data);
    // Checked before the answer is looked at, so a write outside the buffers is caught for refused
    // blocks too.
    block.checkGuards();
    FUZZ_CHECK((result == kResultOk) == takes, "process of %d frames answered %d", int(frames), int(result));
    // Inactivity takes precedence over other faults: even with bad buffers or a wrong width the
    // code must be this one.
    if (!active_) FUZZ_CHECK(result == kNotInitialized, "process while inactive answered %d", int(result));
    FUZZ_CHECK(changes.references == 1, "the changes' references are given back");
    // A refused block must not apply its parameter changes, while an accepted empty one must; the
    // model state advances in neither case.
    if (!takes || frames == 0) {
        FUZZ_CHECK(block.untouched(), "a block of %d frames that was refused or empty touched a buffer", int(frames));
        if (takes) expectChanges(handedChanges);
        return;
    }
    // Updated before the comparison, because the new values must hold for the whole block from its
    // first frame.
    expectChanges(handedChanges);
    block.checkAgainstModel(modelState_, {processorValues_[0], processorValues_[1], processorValues_[2], sampleRate_},
                            frames);
}

// One process call with any frame count, width, buses, buffers and
// parameter queues: refused untouched, or output equal to the model bit for
// bit; nothing outside the output buffers written.
template <>
void PluginUnderFuzz::operation<kProcess>(ByteReader& in) {
    // Bit 1 makes the width follow the set-up and overrides bit 0; without it bit 0 decides, which
    // produces mismatched widths that must be refused.
    const std::uint8_t width = in.byte();
    bool declaredDouble = width & 1;
    if (width & 2) declaredDouble = sampleSize_ == kSample64;  // mostly what the set-up said
    // Passing maxBlock_ lets the input aim just past the limit: with 512, selector 200 and a next
    // byte of 0 claim 513 frames.
    std::int64_t frames = pickProcessFrames(in, maxBlock_);
    // A block the host says fits (not above the set-up's largest) has buffers
    // of its length; only longer claims come with shorter buffers.
    if (frames > std::int64_t(kLongestBlock) && frames <= maxBlock_) frames = 1 + frames % std::int64_t(kLongestBlock);
    if (declaredDouble)
        processBlock<double>(in, int32(frames), true);
    else
        processBlock<float>(in, int32(frames), false);
}

// Turns the runtime kind into the matching operation specialization. After kDestroy component_ is
// null, so the invariants are skipped and the caller learns that the instance is closed.
bool PluginUnderFuzz::perform(OperationKind kind, ByteReader& in) {
    forKind<OperationCode>(kind, [&]<OperationKind k> { operation<k>(in); });
    if (kind != kCreate && component_ != nullptr) checkInvariants();
    return component_ != nullptr;
}

void PluginUnderFuzz::checkInvariants() {
    for (ParamID id = 0; id < 3; ++id) {
        const ParamValue value = controller_->getParamNormalized(id);
        // Compared by bits because == would treat 0 and -0 as equal. Widening a float to double is
        // exact, so no tolerance is needed.
        FUZZ_CHECK(model::sameBits(value, double(controllerValues_[id])), "parameter %u reads %.9g, set %.9g",
                   unsigned(id), value, double(controllerValues_[id]));
    }
    FUZZ_CHECK(controller_->getParamNormalized(3) == 0.0, "an unknown parameter reads 0");
    // Adding and dropping a reference reveals the count without changing it: three held references
    // give 4, then 3. One leaked by an earlier operation would show as 5 and 4.
    const uint32 added = component_->addRef();
    const uint32 dropped = component_->release();
    FUZZ_CHECK(added == 4 && dropped == 3, "reference counts %u and %u, expected 4 and 3", unsigned(added),
               unsigned(dropped));
}

}  // namespace fuzzing::vst3_target

// Must run before the first runInput, which takes its factory from the module opened here.
void fuzzing::loadPluginUnderFuzz() { vst3_target::loaded.open(); }

// Each input gets its own instances and expectations; the loaded module and its factory are what
// inputs share.
void fuzzing::runInput(const std::uint8_t* data, std::size_t size) {
    using namespace vst3_target;
    runOperations<PluginUnderFuzz, OperationCode>(data, size, *loaded.factory, kMaxOperations);
}
