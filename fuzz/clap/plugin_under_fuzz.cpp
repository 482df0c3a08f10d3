// The CLAP target's driver: the module, loaded as a CLAP host loads it
// (clap_entry, init, the plug-in factory, through the host kit's CLAP
// part), and up to two instances at once driven through the CLAP ABI only
// by operation sequences decoded from the fuzz input.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <clap/ext/audio-ports.h>
#include <clap/ext/latency.h>
#include <clap/ext/params.h>
#include <clap/ext/state.h>
#include <clap/plugin-factory.h>

#include "clap_module.h"
#include "fuzz_check.h"
#include "fuzz_operations.h"
#include "fuzz_values.h"
#include "host_objects.h"
#include "host_value_rules.h"
#include "operation_loop.h"
#include "plugin_loading.h"
#include "plugin_under_fuzz.h"
#include "same_bits.h"
#include "seeded_model.h"
#include "settings_chunk_model.h"
#include "stereo_block.h"
#include "tone_model.h"

namespace fuzzing::clap_target {

namespace {

// Loaded once, before fuzzing starts.
LoadedModule<hostkit::ClapModule> loaded{"TONNERELL3_CLAP_MODULE", TONNERELL3_FUZZ_PLUGIN, "CLAP module"};

constexpr const char* kId = "com.mossglider.tonnerell3";

// Up to five events, as a host sends them (ids, times and values of any
// kind), kept to replay on the expected values.
std::vector<SentEvent> decodeEvents(ByteReader& in, hostkit::ClapEventList& list) {
    // The list receives the events for the plug-in while sent keeps the same events for apply, so
    // both sides work from one decoding. A count byte of 17 gives 17 % 6 = 5 events.
    std::vector<SentEvent> sent;
    for (int count = in.byte() % 6; count > 0; --count) {
        const SentEvent event = pickEvent(in);
        // A gesture's last argument comes from the parity of its time and so costs no input byte:
        // time 6 gives true, time 7 false.
        if (event.kind == SentEvent::kValue) list.value(event.time, event.id, event.value);
        else if (event.kind == SentEvent::kGesture) list.gesture(event.time, event.id, event.time % 2 == 0);
        else list.foreignValue(event.time, event.id, event.value);
        sent.push_back(event);
    }
    return sent;
}

// Replays in list order, so the last value event for an id wins, whatever times the events carry.
// Gestures, foreign values and ids from 3 up change nothing; the id test also keeps the index
// inside values.
void apply(const std::vector<SentEvent>& sent, float (&values)[3]) {
    for (const SentEvent& event : sent)
        if (event.kind == SentEvent::kValue && event.id < 3) values[event.id] = model::fromNormalizedValue(event.value);
}

// One CLAP instance driven by the fuzz input through the module's factory
// and the CLAP ABI only, next to everything a host expects of it: the test
// model of the chain (seeded as the instance is, and as it was created, for
// activate and reset), the values last set, the activation last taken and
// whether it processes. Every operation checks the answers and effects that
// concern it.
class PluginUnderFuzz : NonCopyable {
public:
    explicit PluginUnderFuzz(const clap_plugin_factory_t& factory) : factory_(factory) {}
    // The operation of kind, then but after kCreate the invariants; whether
    // the instance is open after it (operation_loop.h).
    bool perform(OperationKind kind, ByteReader& in);

private:
    template <typename Sample>
    void processBlock(ByteReader& in, std::uint32_t frames);
    // One for each kind, defined below with what it checks.
    template <OperationKind kind>
    void operation(ByteReader& in);
    // The values read back are exactly those set.
    void checkInvariants();

    const clap_plugin_factory_t& factory_;
    hostkit::ClapHost host_;
    const clap_plugin_t* plugin_ = nullptr;
    const clap_plugin_params_t* params_ = nullptr;
    const clap_plugin_state_t* state_ = nullptr;
    const clap_plugin_audio_ports_t* ports_ = nullptr;
    const clap_plugin_latency_t* latency_ = nullptr;

    model::State modelState_;
    model::State createdState_;
    float values_[3] = {0.5f, 0.5f, 0.5f};
    float sampleRate_ = 44100.0f;
    std::uint32_t maxFrames_ = 0;
    bool active_ = false;
    bool processing_ = false;
};

}  // namespace

// Deactivates if needed and destroys.
template <>
void PluginUnderFuzz::operation<kDestroy>(ByteReader&) {
    if (plugin_ == nullptr) return;
    if (processing_) plugin_->stop_processing(plugin_);
    if (active_) plugin_->deactivate(plugin_);
    plugin_->destroy(plugin_);
    plugin_ = nullptr;
    FUZZ_CHECK(host_.calls == 0, "the plug-in called its host %d times", host_.calls);
}

// Destroys any instance, then creates one from a seeded rand (or, now and
// then, asks for another id, which must give null).
template <>
void PluginUnderFuzz::operation<kCreate>(ByteReader& in) {
    operation<kDestroy>(in);
    const std::uint32_t seed = in.u32();
    modelState_ = createdState_ = seededModel(seed);
    std::fill(std::begin(values_), std::end(values_), 0.5f);
    sampleRate_ = 44100.0f;
    maxFrames_ = 0;
    active_ = processing_ = false;

    if (seed % 17 == 16)
        FUZZ_CHECK(factory_.create_plugin(&factory_, host_.record(), "com.mossglider.tonnerell") == nullptr,
                   "another id creates nothing");
    plugin_ = factory_.create_plugin(&factory_, host_.record(), kId);
    FUZZ_CHECK(plugin_ != nullptr, "create_plugin");
    FUZZ_CHECK(plugin_->init(plugin_), "init");
    params_ = static_cast<const clap_plugin_params_t*>(plugin_->get_extension(plugin_, CLAP_EXT_PARAMS));
    state_ = static_cast<const clap_plugin_state_t*>(plugin_->get_extension(plugin_, CLAP_EXT_STATE));
    ports_ = static_cast<const clap_plugin_audio_ports_t*>(plugin_->get_extension(plugin_, CLAP_EXT_AUDIO_PORTS));
    latency_ = static_cast<const clap_plugin_latency_t*>(plugin_->get_extension(plugin_, CLAP_EXT_LATENCY));
    FUZZ_CHECK(params_ && state_ && ports_ && latency_, "the four extensions");
}

// activate, deactivate, start and stop processing, reset, in any order and
// with any rate and frame bounds.
template <>
void PluginUnderFuzz::operation<kLifecycle>(ByteReader& in) {
    const std::uint8_t call = in.byte() % 6;
    switch (call) {
        case 0: {
            const double rate = pickDoubleRate(in);
            const auto [minFrames, maxFrames] = pickFrameBounds(in);
            const bool answer = plugin_->activate(plugin_, rate, minFrames, maxFrames);
            const float narrowed = static_cast<float>(rate);
            const bool takes = !active_ && std::isfinite(narrowed) && narrowed > 0.0f && maxFrames >= 1 &&
                               maxFrames <= 0x7FFFFFFFu && minFrames <= maxFrames;
            FUZZ_CHECK(answer == takes, "activate(%g Hz, %u, %u) answered %d", rate, unsigned(minFrames),
                       unsigned(maxFrames), int(answer));
            if (takes) {
                sampleRate_ = narrowed;
                maxFrames_ = maxFrames;
                modelState_ = createdState_;
                active_ = true;
            }
            break;
        }
        case 1:
            if (!active_) break;  // deactivate needs an active instance
            if (processing_) plugin_->stop_processing(plugin_);
            plugin_->deactivate(plugin_);
            active_ = processing_ = false;
            break;
        case 2: {
            if (processing_) break;  // start_processing needs a stopped instance
            const bool answer = plugin_->start_processing(plugin_);
            FUZZ_CHECK(answer == active_, "start_processing answered %d", int(answer));
            processing_ = answer;
            break;
        }
        case 3:
            if (!processing_) break;
            plugin_->stop_processing(plugin_);
            processing_ = false;
            break;
        case 4:
            if (!active_) break;  // reset needs an active instance
            plugin_->reset(plugin_);
            modelState_ = createdState_;
            break;
        default:
            FUZZ_CHECK(latency_->get(plugin_) == 0, "latency");
            plugin_->on_main_thread(plugin_);
            break;
    }
}

template <typename Sample>
void PluginUnderFuzz::processBlock(ByteReader& in, std::uint32_t frames) {
    const std::uint8_t layout = in.byte();
    const int mode = layout & 3;                  // separate, in place, crossed, one input for both
    const int fault = ((layout >> 2) & 15) % 12;  // 0: none
    const bool secondPort = layout & 0x40;
    const bool noEvents = layout & 0x80;
    const std::uint8_t faultArgument = in.byte();

    hostkit::ClapEventList events;
    const std::vector<SentEvent> sent = decodeEvents(in, events);

    const std::size_t n = frames <= kLongestBlock ? std::size_t(frames) : kLongestBlock;
    StereoBlock<Sample> block(n > 0 ? decodeAudio(in, n, sizeof(Sample) == sizeof(double)) : StereoSignal{},
                              BufferLayout(mode));
    Sample** inputs = block.inputs;
    Sample** outputs = block.outputs;

    // A second port of each direction for a host that claims one more.
    const auto portOf = [](Sample** channels) {
        return stereoBus<clap_audio_buffer_t>(channels, &clap_audio_buffer_t::channel_count,
                                              &clap_audio_buffer_t::data32, &clap_audio_buffer_t::data64);
    };
    clap_audio_buffer_t inPorts[2] = {portOf(inputs), portOf(inputs)}, outPorts[2] = {portOf(outputs), portOf(outputs)};

    hostkit::ClapOutputEvents sink;
    clap_process_t data{};
    data.steady_time = -1;
    data.frames_count = frames;
    data.audio_inputs = inPorts;
    data.audio_outputs = outPorts;
    data.audio_inputs_count = data.audio_outputs_count = secondPort ? 2 : 1;
    data.in_events = noEvents ? nullptr : events.list();
    data.out_events = &sink.output;
    switch (fault) {
        case 1: data.audio_inputs_count = 0; break;
        case 2: data.audio_outputs_count = 0; break;
        case 3: data.audio_inputs = nullptr; break;
        case 4: data.audio_outputs = nullptr; break;
        case 5: inPorts[0].channel_count = faultArgument % 2; break;
        case 6: outPorts[0].channel_count = faultArgument % 2; break;
        case 7: (faultArgument & 2 ? outputs : inputs)[faultArgument & 1] = nullptr; break;
        case 8: inPorts[0] = portOf(nullptr); break;
        case 9: outPorts[0] = portOf(nullptr); break;
        case 10: data.audio_inputs_count = data.audio_outputs_count = 2 + faultArgument % 2; break;
        default: break;
    }
    // Fault 10 claims more ports than exist; only the first is read.
    const bool buffersValid = fault == 0 || fault == 10 || fault == 11;
    const bool takes = active_ && processing_ && frames <= maxFrames_ && (frames == 0 || buffersValid);

    const clap_process_status status = plugin_->process(plugin_, &data);
    block.checkGuards();
    FUZZ_CHECK(sink.pushed == 0, "the plug-in sent events");
    FUZZ_CHECK((status == CLAP_PROCESS_CONTINUE) == takes && (status == CLAP_PROCESS_ERROR) == !takes,
               "process of %u frames answered %d", unsigned(frames), int(status));
    if (takes && !noEvents) apply(sent, values_);
    if (!takes || frames == 0) {
        FUZZ_CHECK(block.untouched(), "a block of %u frames that was refused or empty touched a buffer",
                   unsigned(frames));
        return;
    }
    block.checkAgainstModel(modelState_, {values_[0], values_[1], values_[2], sampleRate_}, frames);
}

// One process call with any frame count, width, ports, buffers and events:
// refused untouched, or output equal to the model bit for bit; nothing
// outside the output buffers written.
template <>
void PluginUnderFuzz::operation<kProcess>(ByteReader& in) {
    const bool wide = in.byte() & 1;
    std::uint32_t frames = pickProcessFrames(in, maxFrames_);
    // A block the host says fits (not above activate's largest) has buffers
    // of its length; only longer claims come with shorter buffers.
    if (frames > kLongestBlock && frames <= maxFrames_) frames = 1 + frames % kLongestBlock;
    if (wide)
        processBlock<double>(in, frames);
    else
        processBlock<float>(in, frames);
}

// flush is for the main thread while inactive and the audio thread between
// blocks; never during process, which this single-threaded driver cannot do.
template <>
void PluginUnderFuzz::operation<kFlush>(ByteReader& in) {
    const std::uint8_t flags = in.byte();
    hostkit::ClapEventList events;
    const std::vector<SentEvent> sent = decodeEvents(in, events);
    hostkit::ClapOutputEvents sink;
    params_->flush(plugin_, (flags & 1) ? nullptr : events.list(), (flags & 2) ? nullptr : &sink.output);
    if (!(flags & 1)) apply(sent, values_);
    FUZZ_CHECK(sink.pushed == 0, "flush sent events");
}

template <>
void PluginUnderFuzz::operation<kParameterInfo>(ByteReader& in) {
    const std::uint32_t index = in.byte() < 224 ? in.byte() % 5 : in.u32();
    clap_param_info_t info;
    std::memset(&info, 0x5A, sizeof info);
    const bool answer = params_->get_info(plugin_, index, &info);
    FUZZ_CHECK(answer == (index < 3), "get_info(%u) answered %d", unsigned(index), int(answer));
    if (answer)
        FUZZ_CHECK(info.id == index && info.flags == CLAP_PARAM_IS_AUTOMATABLE && info.min_value == 0.0 &&
                       info.max_value == 1.0 && info.default_value == 0.5 && info.cookie == nullptr &&
                       std::memchr(info.name, 0, sizeof info.name) != nullptr && info.module[0] == 0,
                   "parameter info %u", unsigned(index));
    FUZZ_CHECK(params_->count(plugin_) == 3, "parameter count");
}

template <>
void PluginUnderFuzz::operation<kValueText>(ByteReader& in) {
    const clap_id id = pickParameterId(in);
    const double value = pickParameterValue(in);
    const std::uint8_t sizeSelector = in.byte();
    const std::uint32_t size = sizeSelector < 128 ? sizeSelector % 12 : 64;
    std::vector<char> text(std::max<std::uint32_t>(size, 1) + 16, 'Z');
    const bool answer = params_->value_to_text(plugin_, id, value, text.data(), size);
    FUZZ_CHECK(answer == (id < 3 && size > 0), "value_to_text(%u, size %u) answered %d", unsigned(id),
               unsigned(size), int(answer));
    for (std::size_t i = size; i < text.size(); ++i) FUZZ_CHECK(text[i] == 'Z', "byte %zu past the buffer written", i);
    if (!answer) {
        FUZZ_CHECK(text[0] == 'Z', "a refused text request wrote");
        return;
    }
    const std::size_t length = std::strlen(text.data());
    FUZZ_CHECK(length < size && length <= 8, "a display text of %zu characters in %u bytes", length, unsigned(size));
    for (std::size_t i = 0; i < length; ++i)
        FUZZ_CHECK(text[i] > 0x20 && text[i] < 0x7F, "display character %zu is %d", i, int(text[i]));
}

template <>
void PluginUnderFuzz::operation<kTextValue>(ByteReader& in) {
    static const char kAlphabet[] = "0123456789.-+eE ,xn";
    const clap_id id = pickParameterId(in);
    std::string text;
    for (int length = in.byte() % 20; length > 0; --length) {
        const std::uint8_t c = in.byte();
        text += c < 240 ? kAlphabet[c % (sizeof kAlphabet - 1)] : char(in.byte() | 1);
    }
    double value = -42.0;
    const bool answer = params_->text_to_value(plugin_, id, text.c_str(), &value);
    if (id >= 3) FUZZ_CHECK(!answer, "text_to_value(%u) accepted", unsigned(id));
    if (answer)
        FUZZ_CHECK(value >= 0.0 && value <= 1.0, "a text read back as %g", value);
    else
        FUZZ_CHECK(value == -42.0, "a refused text changed the value");
}

// A stream of random length and behaviour: taken exactly when it holds 12
// readable bytes; else nothing changes.
template <>
void PluginUnderFuzz::operation<kLoadState>(ByteReader& in) {
    const std::uint8_t flags = in.byte();
    const std::vector<unsigned char> bytes = pickStateBytes(in, flags);
    hostkit::ClapInputStream stream(bytes);
    if ((flags >> 2) & 15) stream.largestRead = (flags >> 2) & 15;
    if (flags & 1) stream.failAfter = in.byte() % 14;
    const bool handed = !(flags & 2);
    const bool answer = state_->load(plugin_, handed ? &stream.stream : nullptr);
    const bool takes = handed && bytes.size() == 12 && stream.failAfter > 12;
    FUZZ_CHECK(answer == takes, "a load of %zu bytes answered %d", bytes.size(), int(answer));
    if (takes)
        for (int i = 0; i < 3; ++i) values_[i] = model::fromSavedSettings(model::floatAt(bytes.data() + 4 * i));
}

template <>
void PluginUnderFuzz::operation<kSaveState>(ByteReader& in) {
    const std::uint8_t flags = in.byte();
    hostkit::ClapOutputStream stream;
    stream.refuse = flags & 1;
    if ((flags >> 2) & 15) stream.largestWrite = (flags >> 2) & 15;
    const bool handed = !(flags & 2);
    const bool answer = state_->save(plugin_, handed ? &stream.stream : nullptr);
    const bool writes = handed && !stream.refuse;
    FUZZ_CHECK(answer == writes, "save answered %d", int(answer));
    if (writes)
        FUZZ_CHECK(stream.bytes == model::chunkOf({values_[0], values_[1], values_[2]}),
                   "the state is not the chunk of the values set (%zu bytes)", stream.bytes.size());
}

template <>
void PluginUnderFuzz::operation<kPorts>(ByteReader& in) {
    const std::uint32_t index = in.byte() < 224 ? in.byte() % 3 : in.u32();
    const bool isInput = in.byte() & 1;
    FUZZ_CHECK(ports_->count(plugin_, isInput) == 1, "port count");
    clap_audio_port_info_t info;
    std::memset(&info, 0x5A, sizeof info);
    const bool answer = ports_->get(plugin_, index, isInput, &info);
    FUZZ_CHECK(answer == (index == 0), "port %u answered %d", unsigned(index), int(answer));
    if (answer)
        FUZZ_CHECK(info.id == 0 && info.channel_count == 2 && info.in_place_pair == 0 &&
                       info.flags == (CLAP_AUDIO_PORT_IS_MAIN | CLAP_AUDIO_PORT_SUPPORTS_64BITS) &&
                       info.port_type != nullptr && std::strcmp(info.port_type, CLAP_PORT_STEREO) == 0,
                   "port info");
}

template <>
void PluginUnderFuzz::operation<kExtension>(ByteReader& in) {
    static const char* const kKnown[] = {CLAP_EXT_AUDIO_PORTS, CLAP_EXT_PARAMS, CLAP_EXT_STATE, CLAP_EXT_LATENCY,
                                         "clap.gui",           "clap.tail",     "clap.note-ports"};
    const std::uint8_t selector = in.byte();
    std::string id;
    if (selector < 200) {
        id = kKnown[selector % std::size(kKnown)];
        if (selector >= 100 && !id.empty()) id.back() = char(id.back() ^ 1);
    } else {
        for (int length = in.byte() % 24; length > 0; --length) id += char(in.byte() | 1);
    }
    const void* found = plugin_->get_extension(plugin_, id.c_str());
    const void* expected = nullptr;
    if (id == CLAP_EXT_AUDIO_PORTS) expected = ports_;
    else if (id == CLAP_EXT_PARAMS) expected = params_;
    else if (id == CLAP_EXT_STATE) expected = state_;
    else if (id == CLAP_EXT_LATENCY) expected = latency_;
    FUZZ_CHECK(found == expected, "get_extension(\"%s\")", id.c_str());
}

bool PluginUnderFuzz::perform(OperationKind kind, ByteReader& in) {
    forKind<OperationCode>(kind, [&]<OperationKind k> { operation<k>(in); });
    if (kind != kCreate && plugin_ != nullptr) checkInvariants();
    return plugin_ != nullptr;
}

void PluginUnderFuzz::checkInvariants() {
    double unknown = -1.0;
    FUZZ_CHECK(!params_->get_value(plugin_, 3, &unknown) && unknown == -1.0, "an unknown parameter has no value");
    for (clap_id id = 0; id < 3; ++id) {
        double value = -1.0;
        FUZZ_CHECK(params_->get_value(plugin_, id, &value), "get_value(%u)", unsigned(id));
        FUZZ_CHECK(model::sameBits(value, double(values_[id])), "parameter %u reads %.9g, set %.9g", unsigned(id), value,
                   double(values_[id]));
    }
}

}  // namespace fuzzing::clap_target

void fuzzing::loadPluginUnderFuzz() { clap_target::loaded.open(); }

void fuzzing::runInput(const std::uint8_t* data, std::size_t size) {
    using namespace clap_target;
    runOperations<PluginUnderFuzz, OperationCode>(data, size, *loaded.factory, kMaxOperations);
}
