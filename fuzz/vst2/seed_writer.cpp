// Writes the seed corpus: one small input per scenario worth starting from
// (each request kind, every request number, misused rates, parameters and
// audio, odd buffer layouts, chunks, several instances). Run it again after
// changing the input format: vst2_seed_writer fuzz/vst2/corpus (the build
// runs it and fails when the committed corpus differs).
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "audio_recipe.h"
#include "byte_reader.h"
#include "corpus_files.h"
#include "fuzz_operations.h"
#include "fuzz_values.h"

using namespace fuzzing;
using namespace fuzzing::vst2_target;

namespace {

// Values go through the encoders next to their decoders; the remaining raw
// bytes are selectors any byte of which is valid.
struct Seed : OperationSeed<Seed, OperationCode> {
    Seed& create(int instance, std::uint32_t seed, std::uint8_t flags = 1) {
        OperationSeed::create(instance, seed).w.byte(flags);
        return *this;
    }
    Seed& setParameter(int instance, int index, float value) {
        op(kSetParameter, instance);
        encodeIndex(w, index);
        encodeFloat(w, value);
        return *this;
    }
    Seed& getParameter(int instance, int index) {
        op(kGetParameter, instance);
        encodeIndex(w, index);
        return *this;
    }
    Seed& rate(int instance, float value) {
        op(kSetSampleRate, instance);
        encodeSampleRate(w, value);
        return *this;
    }
    // kind: 0 silence, 1 sine, 2 noise, 3 constant, 4 raw bits; level 0.5.
    // Edge sample k goes to frame 3 k, the left channel for even k.
    Seed& audio(std::uint8_t kind, std::vector<std::uint8_t> edgeSamples, bool doublePath, bool withEdges) {
        encodeAudio(w, kind, 0.5, 12345, edgesEveryThirdFrame(edgeSamples), doublePath, withEdges);
        return *this;
    }
    // layout: 0 separate, 1 in place, 2 crossed, 3 shared input, 4 half in
    // place, 5 null array, 6 null channel, 7 the deprecated entry (32-bit).
    Seed& process(int instance, bool doublePath, int frames, std::uint8_t layout = 0, std::uint8_t kind = 1,
                  std::vector<std::uint8_t> edgeSamples = {}) {
        op(kProcess, instance).w.byte(doublePath ? 1 : 0);
        return block(doublePath, frames, layout, 3, kind, edgeSamples);
    }
    // One processing call after its width: frame count, layout, the buffer
    // size for counts of 0 or below (smallFrames), audio, and for layouts 5
    // and 6 which array or channel is null.
    Seed& block(bool doublePath, int frames, std::uint8_t layout, std::uint8_t smallFrames, std::uint8_t kind,
                std::vector<std::uint8_t> edgeSamples = {}) {
        encodeProcessFrames(w, frames);
        w.byte(layout);
        if (frames <= 0) w.byte(smallFrames);
        const bool hasBuffers = frames > 0 || smallFrames % 5 != 0;
        audio(kind, edgeSamples, doublePath, hasBuffers);
        if (layout == 5 || layout == 6) w.byte(1);
        return *this;
    }
    Seed& recover(int instance, std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t rateIndex,
                  std::uint8_t widths, int frames) {
        op(kRecover, instance).w.byte(a).byte(b).byte(c);
        encodeOrdinaryRate(w, rateIndex);
        w.byte(widths);
        return block((widths & 1) != 0, frames, 0, 2, 2);  // separate buffers, noise
    }
    Seed& saveState(int instance, std::uint8_t selector = 0) {
        op(kSaveState, instance).w.byte(selector);
        if (selector & 1) w.byte(2);
        return *this;
    }
    // source 0: the last block back; 1: bytes with their own count.
    Seed& loadState(int instance, std::uint8_t source, std::vector<std::uint8_t> bytes = {}) {
        op(kLoadState, instance).w.byte(source);
        if (source == 1) {
            w.byte(static_cast<std::uint8_t>(bytes.size()));
            for (std::size_t i = 0; i < bytes.size(); ++i) {
                if (i % 4 == 3) w.byte(0);
                w.byte(bytes[i]);
            }
        }
        return *this;
    }
    // The arguments a request reads after the common ones when the seed
    // gives none: a known text, an empty chunk, or a 64-byte buffer.
    static std::vector<std::uint8_t> defaultArguments(int opcode) {
        switch (opcode) {
            case 4:   // effSetProgramName
            case 27:  // effString2Parameter
            case 51:  // effCanDo
                return {2};
            case 24:  // effSetChunk: no bytes
                return {0};
            case 1: case 5: case 6: case 7: case 8: case 10: case 13: case 23: case 29: case 45: case 47: case 48:
                return {};  // buffers of fixed size, or none
            default:
                return {2};
        }
    }
    // A request with index 0, value 0, opt 0.0 and a buffer, then its own
    // arguments (the defaults above when none are given).
    Seed& dispatch(int instance, int opcode, std::vector<std::uint8_t> extra = {}, bool nullPointer = false) {
        if (extra.empty()) extra = defaultArguments(opcode);
        return request(instance, opcode, 0, extra, nullPointer);
    }
    // effMainsChanged with value 1: resume.
    Seed& resume(int instance) { return request(instance, 12, 1, defaultArguments(12), false); }
    Seed& request(int instance, int opcode, vst::intptr value, const std::vector<std::uint8_t>& extra,
                  bool nullPointer) {
        op(kDispatch, instance);
        encodeOpcode(w, opcode);
        encodeIndex(w, 0);
        encodeValue(w, value);
        encodeEdgeFloat(w, 0);  // 0.0
        w.byte(nullPointer ? 0 : 1);
        for (std::uint8_t b : extra) w.byte(b);
        return *this;
    }
    Seed& destroy(int instance) {
        op(kDestroy, instance);
        return *this;
    }
};

std::vector<Seed> scenarios() {
    SeedList<Seed> list;

    list.add("pass_through_both_widths").create(0, 1).process(0, true, 64).process(0, false, 64).process(0, true, 3);
    list.add("odd_blocks_across_widths").create(0, 2).process(0, false, 3).process(0, true, 5).process(0, false, 1);
    list.add("settings_then_audio")
        .create(0, 3).setParameter(0, 0, 0.8f).setParameter(0, 1, 1.0f).setParameter(0, 2, 0.0f).process(0, true, 256, 0, 2);
    for (int index = 0; index < 3; ++index)
        list.add("nan_parameter_" + std::to_string(index) + "_then_recovery")
            .create(0, 4).setParameter(0, index, kNaN).process(0, true, 32).recover(0, 128, 128, 128, 3, 0, 16);
    list.add("nan_rate_then_recovery").create(0, 5).rate(0, kNaN).process(0, false, 40).recover(0, 100, 200, 50, 4, 3, 1);
    list.add("negative_rate_then_recovery").create(0, 6).rate(0, -44100.0f).process(0, true, 4096).recover(0, 128, 128, 128, 3, 1, 64);
    list.add("zero_rate").create(0, 7).rate(0, 0.0f).process(0, true, 128).rate(0, -0.0f).process(0, false, 128);
    list.add("infinite_and_huge_rates")
        .create(0, 8).rate(0, kInf).process(0, true, 64).rate(0, 1e30f).process(0, true, 4096).recover(0, 255, 0, 255, 7, 2, 8);
    list.add("low_rate_cap").create(0, 9).rate(0, 18000.0f).setParameter(0, 1, 1.0f).setParameter(0, 2, 0.0f).process(0, true, 512);
    list.add("huge_and_negative_parameters")
        .create(0, 10).setParameter(0, 0, 1e30f).setParameter(0, 1, -3.0f).setParameter(0, 2, kInf).process(0, false, 300)
        .setParameter(0, 2, -kInf).process(0, true, 300).recover(0, 10, 20, 30, 0, 0, 2);
    list.add("nan_inf_and_tiny_samples_64")
        .create(0, 11).process(0, true, 64, 0, 1, {0, 1, 2, 3, 4, 5, 6, 7}).process(0, true, 64, 0, 4);
    list.add("nan_inf_and_tiny_samples_32")
        .create(0, 12).process(0, false, 64, 0, 3, {8, 9, 10, 11, 12, 13, 14, 15}).process(0, false, 64, 0, 4);
    list.add("silence_after_loud").create(0, 13).setParameter(0, 0, 1.0f).process(0, true, 2048, 0, 2).process(0, true, 4096, 0, 0);
    list.add("frame_counts_zero_and_negative")
        .create(0, 14).process(0, true, 0).process(0, false, -1).process(0, true, -2147483647 - 1).process(0, false, 1);
    list.add("layouts_in_place_and_crossed")
        .create(0, 15).process(0, true, 33, 1).process(0, false, 33, 2).process(0, true, 33, 3).process(0, false, 33, 4);
    list.add("null_channel_pointers").create(0, 16).process(0, true, 16, 5).process(0, false, 16, 6).process(0, true, 16);
    list.add("deprecated_process_entry").create(0, 37).process(0, false, 16, 7).process(0, false, 3);
    list.add("chunk_round_trip")
        .create(0, 17).setParameter(0, 1, 1.5f).saveState(0).loadState(0, 0).saveState(0, 1).getParameter(0, 1);
    list.add("chunk_from_host_bytes")
        .create(0, 18).loadState(0, 1, {0x00, 0x00, 0x80, 0xBE, 0x00, 0x00, 0x00, 0x40, 0x9A, 0x99, 0x99, 0x3E})
        .saveState(0).process(0, true, 16);
    list.add("chunk_short_and_nan")
        .create(0, 19).loadState(0, 1, {0x00, 0x00, 0xC0, 0x7F, 0x00, 0x00, 0x00})
        .loadState(0, 1, {0x00, 0x00, 0xC0, 0x7F, 0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x80, 0x3F, 1, 2, 3})
        .saveState(0, 7).process(0, false, 8).recover(0, 1, 2, 3, 5, 1, 3);
    list.add("many_chunk_requests")
        .create(0, 20).saveState(0).saveState(0).saveState(0).saveState(0).saveState(0).destroy(0);
    list.add("program_name_and_texts")
        .create(0, 21)
        .dispatch(0, 4, {8})  // a name of 24 characters
        .dispatch(0, 4, {200, 40, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p', 'q',
                         'r', 's', 't', 'u', 'v', 'w', 'x', 'y', 'z', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9',
                         'A', 'B', 'C', 'D'})
        .dispatch(0, 5).dispatch(0, 6).dispatch(0, 7).dispatch(0, 8).dispatch(0, 5, {}, true);
    list.add("can_do_texts").create(0, 22).dispatch(0, 51, {0}).dispatch(0, 51, {1}).dispatch(0, 51, {2}).dispatch(0, 51, {3})
        .dispatch(0, 51, {4}).dispatch(0, 51, {5}).dispatch(0, 51, {6}).dispatch(0, 51, {7}).dispatch(0, 51, {0}, true);
    list.add("displays_of_odd_values")
        .create(0, 23).setParameter(0, 0, kNaN).setParameter(0, 1, -kInf).setParameter(0, 2, 1.23e9f)
        .dispatch(0, 7).setParameter(0, 0, -1234567.0f).dispatch(0, 7).setParameter(0, 0, kInf).dispatch(0, 7);
    {
        Seed& every = list.add("every_request_number_low");
        every.create(0, 24);
        for (int opcode = -1; opcode <= 40; ++opcode)
            if (opcode != 1) every.dispatch(0, opcode);
        every.process(0, false, 16);
    }
    {
        Seed& every = list.add("every_request_number_high");
        every.create(0, 25);
        for (int opcode = 41; opcode <= 80; ++opcode) every.dispatch(0, opcode);
        every.dispatch(0, 1000, {1}).dispatch(0, -12345, {3}).dispatch(0, 0x7FFFFFFF, {2}).process(0, true, 16);
    }
    list.add("mains_and_stream_requests")
        .create(0, 26).dispatch(0, 12).resume(0).dispatch(0, 11).dispatch(0, 71).dispatch(0, 77).dispatch(0, 72).process(0, true, 16);
    list.add("two_instances_close_one")
        .create(0, 27).create(1, 28).setParameter(1, 1, 0.9f).process(0, true, 64).destroy(0).process(1, false, 64)
        .saveState(1).process(1, true, 10);
    list.add("three_instances").create(0, 29).create(1, 30).create(2, 31).process(2, true, 5).dispatch(1, 1).create(1, 35).process(1, true, 5);
    list.add("host_refuses_version").create(0, 32, 0).create(0, 33, 8).process(0, true, 4);
    list.add("close_request_then_reuse").create(0, 34).dispatch(0, 1).create(0, 36).process(0, true, 8);
    return list.seeds;
}

}  // namespace

int main(int argc, char** argv) { return writeCorpus(argc, argv, scenarios()); }
