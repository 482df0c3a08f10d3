// Writes the VST3 target's seed corpus: one small input per scenario worth
// starting from (processing of both widths with parameter queues, states of
// every length, interface queries, calls out of order, refused buffers, bus
// and factory calls, texts, two instances). Run it again after changing the
// input format: vst3_seed_writer fuzz/vst3/corpus (the build runs it and
// fails when the committed corpus differs).
#include <string>
#include <utility>
#include <vector>

#include "audio_recipe.h"
#include "byte_reader.h"
#include "corpus_files.h"
#include "fuzz_operations.h"
#include "fuzz_values.h"

using namespace fuzzing;
using namespace fuzzing::vst3_target;

namespace {

// Values go through the encoders next to their decoders; the remaining raw
// bytes are selectors any byte of which is valid.
struct Seed : OperationSeed<Seed, OperationCode> {
    Seed& value(float v) {
        encodeParameterValue(w, v);
        return *this;
    }
    // The rate as a raw float, block sizes 1 to 8192, 32 or 64 bits.
    Seed& setup(int instance, float rate, int block, bool doublePath) {
        op(kSetup, instance);
        encodeDoubleRate(w, rate);
        encodeMaxBlock(w, block);
        encodeSampleSize(w, doublePath);
        w.byte(0);  // process mode
        return *this;
    }
    // bit 0: setActive with bit 1; bit 2: terminate and initialize first; bit 3: setProcessing with bit 4.
    Seed& activate(int instance, std::uint8_t flags = 1 | 2 | 8 | 16) {
        op(kActivate, instance).w.byte(flags);
        return *this;
    }
    Seed& setParameter(int instance, int id, float v) {
        op(kSetParameter, instance);
        encodeParameterId(w, vst3::ParamID(id));
        return value(v);
    }
    // layout: bits 0-1 separate, in place, crossed, shared input; bits 2-5 a
    // fault (0 none); queues of (id, points of (offset, value)).
    Seed& process(int instance, bool doublePath, int frames, std::uint8_t layout = 0,
                  std::vector<std::pair<int, std::vector<std::pair<int, float>>>> queues = {}, std::uint8_t fault = 0,
                  std::uint8_t faultArgument = 0) {
        op(kProcess, instance).w.byte(doublePath ? 1 : 0);
        encodeProcessFrames(w, frames);
        w.byte(std::uint8_t(layout | (fault << 2))).byte(faultArgument);
        w.byte(std::uint8_t(queues.empty() ? 0 : 1 | (queues.size() << 1)));
        for (const auto& [id, points] : queues) {
            encodeParameterId(w, vst3::ParamID(id));
            w.byte(std::uint8_t(points.size()));
            for (const auto& [offset, v] : points) {
                w.u16(std::uint16_t(offset));
                value(v);
            }
        }
        if (frames > 0) encodeAudio(w, 1, 0.5, 12345, {}, doublePath, true);  // a sine, no edge samples
        return *this;
    }
    Seed& loadState(int instance, std::uint8_t target, std::uint8_t flags, std::vector<std::uint8_t> bytes) {
        op(kLoadState, instance).w.byte(target).byte(flags).byte(std::uint8_t(bytes.size()));
        for (std::uint8_t b : bytes) w.byte(b);
        return *this;
    }
    Seed& loadStateValues(int instance, float a, float b, float c) {
        op(kLoadState, instance).w.byte(0).byte(0x40);
        encodeStateValues(w, a, b, c);
        return *this;
    }
    Seed& saveState(int instance, std::uint8_t target, std::uint8_t flags = 0) {
        op(kSaveState, instance).w.byte(target).byte(flags);
        return *this;
    }
    Seed& query(int instance, std::uint8_t role, std::uint8_t known, std::uint8_t flip = 0) {
        op(kQuery, instance).w.byte(role).byte(known).byte(flip);
        return *this;
    }
};

std::vector<Seed> scenarios() {
    SeedList<Seed> list;
    list.add("both_widths_in_place_and_crossed")
        .create(0, 7)
        .setup(0, 48000.0f, 512, false)
        .activate(0)
        .process(0, false, 64)
        .process(0, false, 33, 1)
        .activate(0, 1)
        .setup(0, 44100.0f, 512, true)
        .activate(0)
        .process(0, true, 129, 2)
        .process(0, true, 5, 3);
    list.add("parameter_queues_in_blocks")
        .create(0, 8)
        .setup(0, 44100.0f, 256, false)
        .activate(0)
        .process(0, false, 100, 0, {{1, {{0, 0.1f}, {50, 0.9f}}}, {2, {{3, 0.3f}}}, {4, {{0, 0.7f}}}})
        .process(0, false, 0, 0, {{0, {{0, 0.8f}, {0, kNaN}}}})
        .process(0, false, 77, 1, {{0, {{-5, 2.0f}}}, {1, {}}});
    list.add("states_of_every_kind")
        .create(0, 9)
        .loadStateValues(0, -0.25f, 2.0f, kNaN)
        .saveState(0, 0)
        .setParameter(0, 1, 1.5f)
        .saveState(0, 1, 4 << 2)
        .loadState(0, 0, 0, {0, 0, 0, 0x3F, 0, 0, 0, 0x3F, 0, 0, 0})
        .loadState(0, 1, 1 << 2, {0, 0, 0, 0x3F, 0, 0, 0, 0x3F, 0, 0, 0, 0x3F, 0})
        .loadState(0, 2, 1, {0, 0, 0, 0x3F, 0, 0, 0, 0x3F, 0, 0, 0, 0x3F})
        .loadState(0, 0, 2, {})
        .saveState(0, 0, 1);
    Seed& queries = list.add("queries_of_every_role").create(0, 10);
    for (std::uint8_t role = 0; role < 3; ++role)
        for (std::uint8_t known = 0; known < 14; ++known) queries.query(0, role, known, known % 3 == 0 ? 0x35 : 0);
    queries.query(0, 1, 200);
    list.add("calls_out_of_order")
        .create(0, 11)
        .process(0, false, 16)
        .setup(0, 0.0f, 512, false)
        .setup(0, kNaN, 512, false)
        .setup(0, -48000.0f, 512, true)
        .activate(0, 1 | 2 | 4)
        .process(0, true, 16)
        .activate(0, 1)
        .process(0, false, 16)
        .activate(0, 8 | 16);
    Seed& faults = list.add("refused_buffers").create(0, 12).setup(0, 48000.0f, 64, false).activate(0);
    for (std::uint8_t fault = 1; fault < 10; ++fault) faults.process(0, false, 32, 0, {{1, {{0, 0.9f}}}}, fault, fault);
    faults.process(0, false, 65).process(0, false, -1).process(0, false, 32);
    Seed& buses = list.add("buses_and_factory").create(0, 13);
    for (std::uint8_t call = 0; call < 6; ++call)
        for (std::uint8_t type = 0; type < 3; ++type) {
            buses.op(kBuses).w.byte(call).byte(type).byte(type == 0 ? 2 : 1).byte(1);
            if (call == 2) buses.w.byte(1);
            if (call == 3) buses.w.byte(0).byte(0).byte(0).byte(0).byte(type == 1 ? 4 : 2);
        }
    for (std::uint8_t known = 0; known < 14; ++known) buses.op(kFactory).w.byte(0).byte(known).byte(0).byte(1);
    buses.op(kFactory).w.byte(200);
    Seed& texts = list.add("texts_and_infos").create(0, 14);
    for (float v : {0.0f, 0.7f, 1.5f, -0.5f, 1234567.0f, 1e30f, kNaN}) texts.op(kValueText).w.byte(1), texts.value(v);
    texts.op(kTextValue).w.byte(0).byte(4).byte(0).byte(10).byte(2).byte(5);  // "0.25"
    texts.op(kTextValue).w.byte(2).byte(3).byte(12).byte(1).byte(14);         // "+1e"
    for (std::uint8_t index = 0; index < 6; ++index) texts.op(kParameterInfo).w.byte(index);
    list.add("two_instances_released")
        .create(0, 15)
        .create(1, 16)
        .setParameter(0, 0, 0.2f)
        .setParameter(1, 0, 0.9f)
        .setup(1, 96000.0f, 128, true)
        .activate(1)
        .process(1, true, 128)
        .op(kDestroy, 0)
        .process(1, true, 7, 1)
        .op(kDestroy, 1);
    return list.seeds;
}

}  // namespace

int main(int argc, char** argv) { return writeCorpus(argc, argv, scenarios()); }
