/*
 * Replays decoded host calls on one plug-in instance and keeps a reference model of the audio
 * chain in step with it. The order of calls matters: instantiate seeds the model and keeps a copy
 * of that state, activate goes back to the copy, and a run that processes audio advances the model
 * by one block. Both run and recover go through runBlock, which builds guarded buffers, connects
 * them, calls the plug-in, disconnects them and then compares memory and samples. Control values
 * and connections carry over from one operation to the next.
 */
#include "plugin_under_fuzz.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "audio_recipe.h"
#include "fuzz_check.h"
#include "fuzz_operations.h"
#include "fuzz_values.h"
#include "host_value_rules.h"
#include "output_bounds.h"
#include "same_bits.h"

namespace fuzzing {

using lv2ops::kMaxFrames;
using lv2ops::pickRate;
using lv2ops::pickRunFrames;

namespace {

// Ports 0 to 2 are the controls, 3 and 4 the audio inputs, 5 and 6 the audio outputs, so 7 is the
// first number without a port.
constexpr std::uint32_t kPorts = 7;

// NaN fails both comparisons, so it counts as not ordinary, as zero and negative rates do.
bool ordinaryRate(double rate) { return rate >= 8000.0 && rate <= 96000.0; }

}  // namespace

void Lv2UnderFuzz::instantiate(ByteReader& in) {
    cleanup();
    const std::uint32_t seed = in.u32();
    rate_ = pickRate(in);
    modelState_ = model::State{};
    model::seedLikeNewInstance(modelState_, seed);
    // Kept apart because runs change modelState_, while a later activate has to start from this
    // state again.
    seededState_ = modelState_;
    handle_ = descriptor_.instantiate(&descriptor_, rate_, "file:///nowhere/", nullptr);
    FUZZ_CHECK(handle_ != nullptr, "instantiate at %g Hz gave null", rate_);
    for (int i = 0; i < 3; ++i) {
        controls_[i][0] = model::kDefaultValue;
        controlConnected_[i] = true;
        descriptor_.connect_port(handle_, static_cast<std::uint32_t>(i), controls_[i].data());
    }
}

void Lv2UnderFuzz::cleanup() {
    if (handle_ == nullptr) return;
    // The plug-in must see deactivate before cleanup. The null test above lets the destructor and
    // instantiate call this with no instance.
    if (active_) deactivate();
    descriptor_.cleanup(handle_);
    handle_ = nullptr;
}

void Lv2UnderFuzz::activate() {
    if (active_) deactivate();
    descriptor_.activate(handle_);
    active_ = true;
    // The plug-in is expected to drop all audio history here, so two activations followed by the
    // same runs give the same output.
    modelState_ = seededState_;
}

void Lv2UnderFuzz::deactivate() {
    if (!active_) return;  // hosts deactivate only an active instance
    descriptor_.deactivate(handle_);
    active_ = false;
}

void Lv2UnderFuzz::connectControl(ByteReader& in) {
    // The low two bits pick the port, bits 2 and 3 an unknown port number, bit 7 disconnects. 0x82
    // leaves port 2 unconnected; 0x07 gives port 3, then entry 1 of kUnknown, which is 8.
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

void Lv2UnderFuzz::setControl(ByteReader& in) {
    const int port = in.byte() % 3;
    // Written even while the port is unconnected: the value then takes effect once connectControl
    // connects the same cell again.
    controls_[port][0] = pickFloat(in);
}

void Lv2UnderFuzz::extensionData(ByteReader& in) {
    static const char* const kUris[] = {"http://lv2plug.in/ns/ext/state#interface",
                                        "http://lv2plug.in/ns/ext/worker#interface", "", "urn:mossglider:tonnerell3"};
    FUZZ_CHECK(descriptor_.extension_data(kUris[in.byte() % 4]) == nullptr, "extension data offered");
}

void Lv2UnderFuzz::runBlock(ByteReader& in, std::uint32_t frames, std::uint8_t layout, bool recoveryCheck) {
    // The recovery block takes no audio from the input, so it works even when the input is used
    // up.
    StereoSignal signal = recoveryCheck ? ordinaryAudio(frames) : decodeAudio(in, frames, false);
    enum Layout { kSeparate, kInPlace, kCrossed, kSharedInput, kHalfInPlace, kUnconnected, kLayouts };
    const auto shape = static_cast<Layout>(layout % kLayouts);
    if (shape == kSharedInput) signal.right = signal.left;

    GuardedBuffer<float> inL(frames), inR(frames), outL(frames, 0x7F), outR(frames, 0x7F);
    for (std::uint32_t i = 0; i < frames; ++i) {
        inL[i] = static_cast<float>(signal.left[i]);
        inR[i] = static_cast<float>(signal.right[i]);
    }
    // Copied before the run, because the in-place layouts let the plug-in overwrite its inputs,
    // and the model needs the original samples.
    const std::vector<float> modelInL(inL.data(), inL.data() + frames), modelInR(inR.data(), inR.data() + frames);
    float* ports[4] = {inL.data(), shape == kSharedInput ? inL.data() : inR.data(), outL.data(), outR.data()};
    if (shape == kInPlace) ports[2] = inL.data(), ports[3] = inR.data();
    if (shape == kCrossed) ports[2] = inR.data(), ports[3] = inL.data();
    if (shape == kHalfInPlace) ports[3] = inR.data();
    // This byte is read only for this layout and after the audio; the seed writer emits it in the
    // same place.
    if (shape == kUnconnected) ports[in.byte() % 4] = nullptr;
    for (std::uint32_t p = 0; p < 4; ++p) descriptor_.connect_port(handle_, 3 + p, ports[p]);

    const std::vector<std::uint8_t> beforeInL = inL.snapshot(), beforeInR = inR.snapshot();
    const std::vector<std::uint8_t> beforeOutL = outL.snapshot(), beforeOutR = outR.snapshot();
    std::vector<std::uint8_t> beforeControls[3];
    for (int i = 0; i < 3; ++i) beforeControls[i] = controls_[i].snapshot();

    descriptor_.run(handle_, frames);
    // The buffers die with this call: the next run connects its own.
    for (std::uint32_t p = 0; p < 4; ++p) descriptor_.connect_port(handle_, 3 + p, nullptr);

    inL.checkGuards("left input");
    inR.checkGuards("right input");
    outL.checkGuards("left output");
    outR.checkGuards("right output");
    for (int i = 0; i < 3; ++i) {
        controls_[i].checkGuards("control");
        FUZZ_CHECK(controls_[i].unchangedSince(beforeControls[i]), "run wrote into control %d", i);
    }
    if (frames == 0 || shape == kUnconnected) {
        FUZZ_CHECK(inL.unchangedSince(beforeInL) && inR.unchangedSince(beforeInR) &&
                       outL.unchangedSince(beforeOutL) && outR.unchangedSince(beforeOutR),
                   "a run of %u frames with layout %d touched a buffer", frames, static_cast<int>(shape));
        return;  // and no state changed: the model does not run either
    }
    if (shape == kSeparate || shape == kSharedInput)
        FUZZ_CHECK(inL.unchangedSince(beforeInL) && inR.unchangedSince(beforeInR), "run wrote into an input");
    // Here the right output lies on the right input, so only the left input must stay as it was.
    if (shape == kHalfInPlace) FUZZ_CHECK(inL.unchangedSince(beforeInL), "run wrote into the left input");

    model::Settings settings;
    for (int i = 0; i < 3; ++i)
        model::settingAt(settings, i) =
            controlConnected_[i] ? model::fromPlainValue(controls_[i][0]) : model::kDefaultValue;
    // The plug-in was given the double, but the model computes with the rate as a float; 44100.3
    // is rounded here.
    settings.sampleRate = static_cast<float>(rate_);
    std::vector<float> expectedL(frames), expectedR(frames);
    // Reached only when the plug-in processed audio as well. Advancing the model on an empty run
    // would make later blocks differ.
    model::process<float>(modelState_, settings, modelInL.data(), modelInR.data(), expectedL.data(), expectedR.data(),
                          static_cast<int>(frames));

    // In the in-place layouts these point into the input buffers, where the plug-in wrote its
    // output.
    const float* written[2] = {ports[2], ports[3]};
    const std::vector<float>* expected[2] = {&expectedL, &expectedR};
    bool belowLimit[2] = {false, false};
    for (int channel = 0; channel < 2; ++channel)
        for (std::uint32_t i = 0; i < frames; ++i) {
            const float out = written[channel][i];
            FUZZ_CHECK(std::isfinite(out) && std::fabs(out) <= kOutputLimit32, "LV2 output %g at channel %d frame %u",
                       static_cast<double>(out), channel, i);
            FUZZ_CHECK(model::sameBits(out, (*expected[channel])[i]),
                       "LV2 output %.9g at channel %d frame %u differs from the model's %.9g", static_cast<double>(out),
                       channel, i, static_cast<double>((*expected[channel])[i]));
            // One sample below 1.5 is enough to show that a channel is not pinned at the limit.
            if (std::fabs(out) < 1.5f) belowLimit[channel] = true;
        }
    if (recoveryCheck && ordinaryRate(static_cast<float>(rate_)))
        FUZZ_CHECK(belowLimit[0] && belowLimit[1], "LV2 output stuck at the limit after recovery (rate %g)", rate_);
}

void Lv2UnderFuzz::run(ByteReader& in) {
    const std::uint32_t frames = pickRunFrames(in);
    // The layout byte is read before runBlock starts, so the input order is frames, layout, audio.
    runBlock(in, frames, in.byte(), false);
}

void Lv2UnderFuzz::recover(ByteReader& in) {
    for (int i = 0; i < 3; ++i) {
        // Reconnecting as well as setting matters: an earlier connectControl may have left this
        // port without a cell.
        controls_[i][0] = unitFromByte(in.byte());
        controlConnected_[i] = true;
        descriptor_.connect_port(handle_, static_cast<std::uint32_t>(i), controls_[i].data());
    }
    const std::uint32_t frames = pickRunFrames(in);
    runBlock(in, frames, in.byte(), false);
    // Long enough for states the block start keeps (up to 1e6) to settle.
    runBlock(in, kMaxFrames, 0, true);
}

}  // namespace fuzzing
