// The LV2 target's driver: the plug-in's shared object, loaded as an LV2
// host loads it (dlopen, then lv2_descriptor, through the host kit's
// loader), and up to three instances at once driven through its descriptor
// by call sequences decoded from the fuzz input.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <lv2/core/lv2.h>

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
#include "shared_library.h"
#include "stereo_block.h"
#include "tone_model.h"

namespace fuzzing::lv2_target {

namespace {

// Loaded once, before fuzzing starts.
std::unique_ptr<hostkit::SharedLibrary> library;
const LV2_Descriptor* descriptor = nullptr;

// Ports 0 to 2 are the controls, 3 and 4 the audio inputs, 5 and 6 the audio outputs, so 7 is the
// first number without a port.
constexpr std::uint32_t kPorts = 7;

// NaN fails both comparisons, so it counts as not ordinary, as zero and negative rates do.
bool ordinaryRate(double rate) { return rate >= 8000.0 && rate <= 96000.0; }

// One LV2 instance driven by the fuzz input through the plug-in's
// descriptor, next to what the host expects of it: the test model of the
// chain (seeded as the instance is, and as it was seeded, for activate), the
// control values and which ports are connected. Every operation checks the
// invariants that concern it.
class PluginUnderFuzz : NonCopyable {
public:
    explicit PluginUnderFuzz(const LV2_Descriptor& descriptor) : descriptor_(descriptor) {}
    // The operation of kind; whether the instance is open after it
    // (operation_loop.h). LV2 has no call that reports an instance's state,
    // so there are no invariants to check between operations: each checks
    // all it can see.
    bool perform(OperationKind kind, ByteReader& in);

private:
    void runBlock(ByteReader& in, std::uint32_t frames, std::uint8_t layout, bool recoveryCheck);
    // One for each kind, defined below with what it checks.
    template <OperationKind kind>
    void operation(ByteReader& in);

    const LV2_Descriptor& descriptor_;
    LV2_Handle handle_ = nullptr;
    bool active_ = false;
    double rate_ = 0.0;
    model::State modelState_;
    model::State createdState_;  // the model as instantiated, for activate
    GuardedBuffer<float> controls_[3] = {GuardedBuffer<float>(1), GuardedBuffer<float>(1), GuardedBuffer<float>(1)};
    bool controlConnected_[3] = {false, false, false};
};

}  // namespace

template <>
void PluginUnderFuzz::operation<kDeactivate>(ByteReader&) {
    if (!active_) return;  // hosts deactivate only an active instance
    descriptor_.deactivate(handle_);
    active_ = false;
}

// cleanup, after deactivate when active.
template <>
void PluginUnderFuzz::operation<kDestroy>(ByteReader& in) {
    if (handle_ == nullptr) return;
    if (active_) operation<kDeactivate>(in);
    descriptor_.cleanup(handle_);
    handle_ = nullptr;
}

// Cleans up any instance, then instantiates at a rate from the input with a
// seeded rand, offering no host feature.
template <>
void PluginUnderFuzz::operation<kCreate>(ByteReader& in) {
    operation<kDestroy>(in);
    const std::uint32_t seed = in.u32();
    rate_ = pickRate(in);
    modelState_ = createdState_ = seededModel(seed);
    handle_ = descriptor_.instantiate(&descriptor_, rate_, "file:///nowhere/", nullptr);
    FUZZ_CHECK(handle_ != nullptr, "instantiate at %g Hz gave null", rate_);
    for (int i = 0; i < 3; ++i) {
        controls_[i][0] = model::kDefaultValue;
        controlConnected_[i] = true;
        descriptor_.connect_port(handle_, static_cast<std::uint32_t>(i), controls_[i].data());
    }
}

template <>
void PluginUnderFuzz::operation<kActivate>(ByteReader& in) {
    if (active_) operation<kDeactivate>(in);
    descriptor_.activate(handle_);
    active_ = true;
    modelState_ = createdState_;
}

// Connects a control to its value, or leaves it unconnected (reads as its
// default); also connects a port number the plug-in does not have.
template <>
void PluginUnderFuzz::operation<kConnectControl>(ByteReader& in) {
    const std::uint8_t selector = in.byte();
    const std::uint32_t port = selector % 4;
    if (port == 3) {
        // Port numbers the plug-in does not have are ignored.
        static const std::uint32_t kUnknown[] = {kPorts, kPorts + 1, 1000, 0xFFFFFFFFu};
        descriptor_.connect_port(handle_, kUnknown[(selector >> 2) % 4], controls_[0].data());
        return;
    }
    controlConnected_[port] = (selector & 0x80) == 0;
    descriptor_.connect_port(handle_, port, controlConnected_[port] ? controls_[port].data() : nullptr);
}

template <>
void PluginUnderFuzz::operation<kSetControl>(ByteReader& in) {
    const int port = in.byte() % 3;
    controls_[port][0] = pickFloat(in);
}

template <>
void PluginUnderFuzz::operation<kExtensionData>(ByteReader& in) {
    static const char* const kUris[] = {"http://lv2plug.in/ns/ext/state#interface",
                                        "http://lv2plug.in/ns/ext/worker#interface", "", "urn:mossglider:tonnerell3"};
    FUZZ_CHECK(descriptor_.extension_data(kUris[in.byte() % 4]) == nullptr, "extension data offered");
}

void PluginUnderFuzz::runBlock(ByteReader& in, std::uint32_t frames, std::uint8_t layout, bool recoveryCheck) {
    const StereoSignal signal = recoveryCheck ? ordinaryAudio(frames) : decodeAudio(in, frames, false);
    // The layouts of every format, then LV2's own: an audio port unconnected.
    enum Layout { kSeparate, kInPlace, kCrossed, kSharedInput, kHalfInPlace, kUnconnected, kLayouts };
    const auto shape = static_cast<Layout>(layout % kLayouts);
    StereoBlock<float> block(signal, shape <= kHalfInPlace ? BufferLayout(shape) : BufferLayout::kSeparate);
    float* ports[4] = {block.inputs[0], block.inputs[1], block.outputs[0], block.outputs[1]};
    if (shape == kUnconnected) ports[in.byte() % 4] = nullptr;
    for (std::uint32_t p = 0; p < 4; ++p) descriptor_.connect_port(handle_, 3 + p, ports[p]);

    std::vector<std::uint8_t> beforeControls[3];
    for (int i = 0; i < 3; ++i) beforeControls[i] = controls_[i].snapshot();

    descriptor_.run(handle_, frames);
    // The buffers die with this call: the next run connects its own.
    for (std::uint32_t p = 0; p < 4; ++p) descriptor_.connect_port(handle_, 3 + p, nullptr);

    block.checkGuards();
    for (int i = 0; i < 3; ++i) {
        controls_[i].checkGuards("control");
        FUZZ_CHECK(controls_[i].unchangedSince(beforeControls[i]), "run wrote into control %d", i);
    }
    if (frames == 0 || shape == kUnconnected) {
        FUZZ_CHECK(block.untouched(), "a run of %u frames with layout %d touched a buffer", frames,
                   static_cast<int>(shape));
        return;  // and no state changed: the model does not run either
    }

    model::Settings settings;
    for (int i = 0; i < 3; ++i)
        model::settingAt(settings, i) =
            controlConnected_[i] ? model::fromPlainValue(controls_[i][0]) : model::kDefaultValue;
    settings.sampleRate = static_cast<float>(rate_);
    block.checkAgainstModel(modelState_, settings, frames);
    if (recoveryCheck && ordinaryRate(static_cast<float>(rate_)))
        FUZZ_CHECK(block.clearOfTheLimit(), "LV2 output stuck at the limit after recovery (rate %g)", rate_);
}

// One run on fresh buffers in a layout from the input (separate, in place,
// crossed, shared input, half in place, an audio port unconnected): output
// equals the model bit for bit, is finite and bounded, and nothing outside
// the outputs is written; with 0 frames or a port unconnected nothing at all.
template <>
void PluginUnderFuzz::operation<kProcess>(ByteReader& in) {
    const std::uint32_t frames = pickProcessFrames(in);
    runBlock(in, frames, in.byte(), false);
}

// Controls back in [0, 1], one run of anything, then ordinary audio that
// must not be stuck at the output limit when the rate is ordinary.
template <>
void PluginUnderFuzz::operation<kRecover>(ByteReader& in) {
    for (int i = 0; i < 3; ++i) {
        controls_[i][0] = unitFromByte(in.byte());
        controlConnected_[i] = true;
        descriptor_.connect_port(handle_, static_cast<std::uint32_t>(i), controls_[i].data());
    }
    const std::uint32_t frames = pickProcessFrames(in);
    runBlock(in, frames, in.byte(), false);
    // Long enough for states the block start keeps (up to 1e6) to settle.
    runBlock(in, kLongestBlock, 0, true);
}

bool PluginUnderFuzz::perform(OperationKind kind, ByteReader& in) {
    forKind<OperationCode>(kind, [&]<OperationKind k> { operation<k>(in); });
    return handle_ != nullptr;
}

}  // namespace fuzzing::lv2_target

void fuzzing::loadPluginUnderFuzz() {
    using namespace lv2_target;
    library = openLibrary("TONNERELL3_LV2_PLUGIN", TONNERELL3_FUZZ_PLUGIN, "the LV2 plug-in", {"lv2_descriptor"});
    const auto entry = library->symbol<LV2_Descriptor_Function>("lv2_descriptor");
    descriptor = entry(0);
    FUZZ_CHECK(descriptor != nullptr && std::strcmp(descriptor->URI, "urn:mossglider:tonnerell3") == 0,
               "lv2_descriptor(0) is not Tonnerell3");
    for (std::uint32_t index : {1u, 2u, 0x80000000u, 0xFFFFFFFFu})
        FUZZ_CHECK(entry(index) == nullptr, "lv2_descriptor(%u) is not null", index);
}

void fuzzing::runInput(const std::uint8_t* data, std::size_t size) {
    using namespace lv2_target;
    runOperations<PluginUnderFuzz, OperationCode>(data, size, *descriptor, kMaxOperations);
}
