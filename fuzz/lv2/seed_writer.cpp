// Writes the LV2 fuzz target's seed corpus: one small input per scenario
// worth starting from (odd rates, runs of odd lengths in every buffer
// layout, unconnected ports, special controls and audio, activate again,
// several instances). Run it again after changing the input format:
// lv2_seed_writer fuzz/lv2/corpus (the build runs it and fails when the
// committed corpus differs).
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "audio_recipe.h"
#include "byte_reader.h"
#include "corpus_files.h"
#include "fuzz_operations.h"
#include "fuzz_values.h"

using namespace fuzzing;
using namespace fuzzing::lv2_target;

namespace {

// Values go through the encoders next to their decoders; the remaining raw
// bytes are selectors any byte of which is valid.
struct Seed : OperationSeed<Seed, OperationCode> {
    Seed& create(int instance, std::uint32_t seed, float rate) {
        encodeRate(OperationSeed::create(instance, seed).w, rate);
        return *this;
    }
    Seed& createAt(int instance, std::uint32_t seed, double rate) {
        encodeRate(OperationSeed::create(instance, seed).w, rate);
        return *this;
    }
    Seed& control(int instance, int port, float value) {
        op(kSetControl, instance).w.byte(static_cast<std::uint8_t>(port));
        encodeFloat(w, value);
        return *this;
    }
    // port 0-2 a control (disconnect: leave it unconnected), 3 an unknown port.
    Seed& connect(int instance, int port, bool disconnect) {
        op(kConnectControl, instance).w.byte(static_cast<std::uint8_t>(port | (disconnect ? 0x80 : 0)));
        return *this;
    }
    // layout: 0 separate, 1 in place, 2 crossed, 3 shared input, 4 half in
    // place, 5 an audio port unconnected (unconnectedPort 0-3).
    // kind: 0 silence, 1 sine, 2 noise, 3 constant, 4 raw bits; level 0.5.
    Seed& process(int instance, int frames, std::uint8_t layout = 0, std::uint8_t kind = 1,
              std::vector<std::uint8_t> edgeSamples = {}, std::uint8_t unconnectedPort = 0) {
        op(kProcess, instance);
        return block(frames, layout, kind, edgeSamples, unconnectedPort);
    }
    Seed& recover(int instance, std::uint8_t a, std::uint8_t b, std::uint8_t c, int frames) {
        op(kRecover, instance).w.byte(a).byte(b).byte(c);
        return block(frames, 0, 2);
    }
    Seed& block(int frames, std::uint8_t layout, std::uint8_t kind, std::vector<std::uint8_t> edgeSamples = {},
                std::uint8_t unconnectedPort = 0) {
        encodeProcessFrames(w, static_cast<std::uint32_t>(frames));
        w.byte(layout);
        encodeAudio(w, kind, 0.5, 12345, edgesEveryThirdFrame(edgeSamples), false, frames > 0);
        if (layout == 5) w.byte(unconnectedPort);
        return *this;
    }
};

std::vector<Seed> scenarios() {
    SeedList<Seed> list;
    list.add("lv2_odd_runs_every_layout")
        .create(0, 1, 48000.0f).op(kActivate, 0).process(0, 1).process(0, 7, 1).process(0, 64, 2).process(0, 333, 3)
        .process(0, 2, 4).process(0, 511, 0, 2);
    list.add("lv2_zero_frames_and_unconnected_audio")
        .create(0, 2, 44100.0f).op(kActivate, 0).process(0, 0).process(0, 16, 5, 1, {}, 0).process(0, 16, 5, 1, {}, 3)
        .process(0, 9);
    list.add("lv2_unconnected_controls")
        .create(0, 3, 96000.0f).op(kActivate, 0).control(0, 1, 0.9f).connect(0, 0, true).connect(0, 2, true)
        .process(0, 100).connect(0, 0, false).connect(0, 3, false).process(0, 33);
    list.add("lv2_special_controls_then_recovery")
        .create(0, 4, 48000.0f).op(kActivate, 0).control(0, 0, kNaN).control(0, 1, kInf).control(0, 2, -kInf)
        .process(0, 128, 1, 2).control(0, 1, 1e30f).control(0, 2, -0.25f).process(0, 64).recover(0, 128, 200, 30, 100);
    list.add("lv2_special_audio")
        .create(0, 5, 44100.0f).op(kActivate, 0).process(0, 64, 0, 2, {2, 4, 5, 6, 7, 8, 9, 14}).process(0, 64, 1, 4)
        .process(0, 65, 2, 0);
    list.add("lv2_zero_and_nan_rates")
        .create(0, 6, 0.0f).op(kActivate, 0).process(0, 50, 0, 2).create(1, 7, kNaN).op(kActivate, 1)
        .process(1, 50, 1, 2).recover(1, 128, 128, 128, 10);
    list.add("lv2_negative_rate_then_recovery")
        .create(0, 8, -96000.0f).op(kActivate, 0).process(0, 4096, 0, 2).recover(0, 255, 255, 0, 64);
    list.add("lv2_rates_no_float_holds")
        .createAt(0, 9, 44100.3).op(kActivate, 0).process(0, 200, 0, 2).createAt(1, 10, 1e300)
        .op(kActivate, 1).process(1, 20).create(2, 11, 8000.0f).op(kActivate, 2).process(2, 77, 0, 2);
    list.add("lv2_activate_again")
        .create(0, 12, 48000.0f).op(kActivate, 0).process(0, 101, 0, 2).op(kDeactivate, 0).op(kActivate, 0)
        .process(0, 101, 0, 2).op(kDeactivate, 0).process(0, 5).op(kDestroy, 0).process(0, 3);
    list.add("lv2_three_instances")
        .create(0, 13, 44100.0f).create(1, 14, 88200.0f).create(2, 15, 22050.0f).op(kActivate, 0)
        .op(kActivate, 1).process(0, 17).process(1, 31, 1).process(2, 5, 2).op(kDestroy, 1).process(1, 9).op(kExtensionData, 2)
        .w.byte(1);
    return list.seeds;
}

}  // namespace

int main(int argc, char** argv) { return writeCorpus(argc, argv, scenarios()); }
