// Writes the CLAP target's seed corpus: one small input per scenario worth
// starting from (processing of both widths with value events, activate and
// reset, states of every length and stream behaviour, calls out of order,
// refused buffers, texts, infos, ports and extensions, two instances). Run
// it again after changing the input format: clap_seed_writer fuzz/clap/corpus
// (the build runs it and fails when the committed corpus differs).
#include <string>
#include <utility>
#include <vector>

#include "audio_recipe.h"
#include "byte_reader.h"
#include "corpus_files.h"
#include "fuzz_operations.h"
#include "fuzz_values.h"

using namespace fuzzing;
using namespace fuzzing::clap_target;

namespace {

// Values go through the encoders next to their decoders; the remaining raw
// bytes are selectors any byte of which is valid.
struct Seed : OperationSeed<Seed, OperationCode> {
    // activate with the rate as a raw float and the largest block 1 to 8192.
    Seed& activate(int instance, float rate, int maxFrames) {
        op(kLifecycle, instance).w.byte(0);
        encodeDoubleRate(w, rate);
        encodeLargestFrames(w, std::uint32_t(maxFrames));
        return *this;
    }
    // 1 deactivate, 2 start processing, 3 stop processing, 4 reset, 5 latency.
    Seed& call(int instance, std::uint8_t which) {
        op(kLifecycle, instance).w.byte(which);
        return *this;
    }
    Seed& start(int instance, float rate, int maxFrames) { return activate(instance, rate, maxFrames).call(instance, 2); }
    // Value events (id, time, value).
    Seed& events(const std::vector<std::pair<int, std::pair<int, float>>>& list) {
        w.byte(std::uint8_t(list.size()));
        for (const auto& [id, event] : list) encodeValueEvent(w, clap_id(id), std::uint32_t(event.first), event.second);
        return *this;
    }
    // layout: bits 0-1 separate, in place, crossed, shared input; bits 2-5 a
    // fault (0 none).
    Seed& process(int instance, bool wide, int frames, std::uint8_t layout = 0,
                  const std::vector<std::pair<int, std::pair<int, float>>>& list = {}, std::uint8_t fault = 0,
                  std::uint8_t faultArgument = 0) {
        op(kProcess, instance).w.byte(wide ? 1 : 0);
        encodeProcessFrames(w, std::uint32_t(frames));
        w.byte(std::uint8_t(layout | (fault << 2))).byte(faultArgument);
        events(list);
        if (frames > 0) encodeAudio(w, 1, 0.5, 12345, {}, wide, true);  // a sine, no edge samples
        return *this;
    }
    Seed& load(int instance, std::uint8_t flags, const std::vector<std::uint8_t>& bytes) {
        op(kLoadState, instance).w.byte(flags).byte(std::uint8_t(bytes.size()));
        for (std::uint8_t b : bytes) w.byte(b);
        return *this;
    }
    Seed& loadValues(int instance, float a, float b, float c) {
        op(kLoadState, instance).w.byte(0x40);
        encodeStateValues(w, a, b, c);
        return *this;
    }
    Seed& save(int instance, std::uint8_t flags = 0) {
        op(kSaveState, instance).w.byte(flags);
        return *this;
    }
};

std::vector<Seed> scenarios() {
    SeedList<Seed> list;
    list.add("both_widths_in_place_and_crossed")
        .create(0, 7)
        .start(0, 48000.0f, 512)
        .process(0, false, 64)
        .process(0, false, 33, 1)
        .process(0, true, 129, 2)
        .process(0, true, 5, 3);
    list.add("value_events_in_blocks")
        .create(0, 8)
        .start(0, 44100.0f, 256)
        .process(0, false, 100, 0, {{1, {0, 0.1f}}, {1, {50, 0.9f}}, {2, {3, 0.3f}}, {4, {0, 0.7f}}})
        .process(0, false, 0, 0, {{0, {0, 0.8f}}, {0, {0, kNaN}}})
        .process(0, true, 77, 1, {{0, {5, 2.0f}}, {2, {9, -kInf}}});
    list.add("activate_and_reset")
        .create(0, 9)
        .start(0, 96000.0f, 128)
        .process(0, false, 99)
        .call(0, 4)
        .process(0, false, 99)
        .call(0, 1)
        .start(0, 44100.0f, 64)
        .process(0, true, 64)
        .call(0, 3)
        .call(0, 4)
        .call(0, 2)
        .call(0, 5);
    list.add("states_of_every_kind")
        .create(0, 10)
        .loadValues(0, -0.25f, 2.0f, kNaN)
        .save(0)
        .loadValues(0, kInf, 1e30f, 0.3f)
        .save(0, 4 << 2)
        .load(0, 0, {0, 0, 0, 0x3F, 0, 0, 0, 0x3F, 0, 0, 0})
        .load(0, 1 << 2, {0, 0, 0, 0x3F, 0, 0, 0, 0x3F, 0, 0, 0, 0x3F, 0})
        .load(0, 2, {})
        .save(0, 1)
        .save(0, 2);
    list.add("calls_out_of_order")
        .create(0, 11)
        .process(0, false, 16)
        .call(0, 2)
        .activate(0, 0.0f, 512)
        .activate(0, kNaN, 512)
        .activate(0, -48000.0f, 512)
        .activate(0, 48000.0f, 32)
        .activate(0, 48000.0f, 32)
        .process(0, false, 16)
        .call(0, 2)
        .process(0, false, 33)
        .process(0, false, 32);
    Seed& faults = list.add("refused_buffers").create(0, 12).start(0, 48000.0f, 64);
    for (std::uint8_t fault = 1; fault < 12; ++fault) faults.process(0, false, 32, 0, {{1, {0, 0.9f}}}, fault, fault);
    faults.process(0, false, 65).process(0, true, 32);
    Seed& texts = list.add("texts_infos_ports_extensions").create(0, 13);
    for (float v : {0.0f, 0.7f, 1.5f, -0.5f, 1234567.0f, 1e30f, kNaN}) {
        encodeParameterId(texts.op(kValueText).w, 1);
        encodeParameterValue(texts.w, v);
        texts.w.byte(200);
    }
    texts.op(kValueText).w.byte(0).byte(0).byte(128).byte(128).byte(5);  // cut to 5 bytes
    texts.op(kTextValue).w.byte(0).byte(4).byte(0).byte(10).byte(2).byte(5);  // "0.25"
    texts.op(kTextValue).w.byte(2).byte(3).byte(12).byte(1).byte(14);         // "+1e"
    for (std::uint8_t index = 0; index < 5; ++index) texts.op(kParameterInfo).w.byte(0).byte(index);
    for (std::uint8_t index = 0; index < 3; ++index) texts.op(kPorts).w.byte(0).byte(index).byte(index);
    for (std::uint8_t known = 0; known < 7; ++known) {
        texts.op(kExtension).w.byte(known);
        texts.op(kExtension).w.byte(std::uint8_t(100 + known));
    }
    list.add("flush_and_two_instances")
        .create(0, 14)
        .create(1, 15)
        .op(kFlush, 0);
    list.seeds.back().w.byte(0);  // flags: the events handed, an output list
    list.seeds.back().events({{1, {0, 0.8f}}}).start(1, 96000.0f, 128).process(1, true, 128);
    list.seeds.back().op(kDestroy, 0).process(1, true, 7, 1).op(kDestroy, 1);  // the other goes on
    return list.seeds;
}

}  // namespace

int main(int argc, char** argv) { return writeCorpus(argc, argv, scenarios()); }
