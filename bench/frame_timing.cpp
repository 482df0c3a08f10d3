// Per-frame cost of a build through its AEffect record beside its floor,
// the C runtime's sin and asin (and frexp) on the same values, timed with
// std::chrono: the Windows DLLs under Wine (Google Benchmark has no mingw
// build here), and on Linux two builds in one process. As in the
// benchmark, each case runs in rounds in which the effect and both floor
// orders take the same frames in turn (figures.h). Given a second plug-in,
// it takes each round's frames too, right after the first, and its
// figures and the first one's time over its own follow. Informational.
//   tonnerell3_frame_timing [plug-in [plug-in to compare]]
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench_settings.h"
#include "bench_signals.h"
#include "call_arguments.h"
#include "figures.h"
#include "hosted_effect.h"
#include "rounds.h"

namespace {

using namespace bench;

constexpr int kRounds = 40;

template <typename Sample>
struct Player {
    std::unique_ptr<HostedEffect> effect;
    std::vector<Sample> outL, outR;
    bool open(const std::string& path, const EffectSettings& settings) {
        std::string error;
        effect = HostedEffect::open(path, kSampleRate, kLargestBlock, error);
        if (!effect) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return false;
        }
        effect->apply(settings);
        outL.assign(kLargestBlock, Sample(0));
        outR.assign(kLargestBlock, Sample(0));
        return true;
    }
    void process(StereoSignal<Sample>& input, std::size_t first, int block) {
        Sample* inputs[2] = {input.left.data() + first, input.right.data() + first};
        Sample* outputs[2] = {outL.data(), outR.data()};
        effect->process(inputs, outputs, block);
    }
};

// One case: rounds of the first plug-in, the second if any, and both floor
// orders; prints its line. False when a plug-in does not open.
template <typename Sample>
bool timeCase(const std::vector<std::string>& paths, const EffectSettings& settings, const StereoSignal<double>& signal,
              const CallArguments& arguments, int block, const std::string& key) {
    StereoSignal<Sample> input = convertSignal<Sample>(signal);
    std::vector<Player<Sample>> players(paths.size());
    for (std::size_t p = 0; p < paths.size(); ++p)
        if (!players[p].open(paths[p], settings)) return false;
    std::vector<double> floorL(block), floorR(block);
    constexpr bool frexp = sizeof(Sample) == sizeof(float);
    std::vector<std::vector<PairedRound>> rounds(paths.size());
    std::vector<double> ofFirst;  // the first plug-in's time over the second's, per round
    std::size_t first = 0;
    for (int round = -2; round < kRounds; ++round) {  // two untimed rounds to warm up
        std::vector<double> effect;
        for (Player<Sample>& player : players)
            effect.push_back(timeRound(first, block, [&](std::size_t at) { player.process(input, at, block); }));
        PairedRound floors{};
        timeFloors(arguments, frexp, first, block, floorL, floorR, floors);
        if (round >= 0) {
            for (std::size_t p = 0; p < players.size(); ++p)
                rounds[p].push_back({effect[p], floors.framewise, floors.grouped});
            if (players.size() > 1) ofFirst.push_back(effect[0] / effect[1]);
        }
        first = nextRound(first);
    }
    std::printf("  %-28s", key.c_str());
    for (const std::vector<PairedRound>& own : rounds) {
        const PairedFigures figures = pairedFigures(own);
        std::printf(" %9.2f %9.2f %7.3f", figures.effectNs, figures.floorNs, figures.ratio);
    }
    if (!ofFirst.empty()) std::printf(" %8.3f", median(ofFirst));
    std::printf("\n");
    return true;
}

}  // namespace

int main(int argc, char** argv) {
#if defined(_WIN32)
    const char* builtHere = sizeof(void*) == 8 ? "Tonnerell364.dll" : "Tonnerell332.dll";
#else
    const char* builtHere = TONNERELL3_BUILT_PLUGIN;
#endif
    std::vector<std::string> paths{argc > 1 ? argv[1] : builtHere};
    if (argc > 2) paths.push_back(argv[2]);
    std::printf("%s", paths[0].c_str());
    if (paths.size() > 1) std::printf(" against %s", paths[1].c_str());
    std::printf(", ns per stereo frame, medians of %d rounds (floor: C runtime sin/asin, 32-bit path also frexp)\n",
                kRounds);
    std::printf("  %-28s %9s %9s %7s", "case", "effect", "floor", "ratio");
    if (paths.size() > 1) std::printf(" %9s %9s %7s %8s", "other", "floor", "ratio", "vs other");
    std::printf("\n");
    for (const EffectSettings& settings : kAllSettings) {
        for (SignalKind kind : kTimedSignals) {
            const StereoSignal<double> signal = makeSignal(kind, kSignalFrames);
            CallArguments arguments;
            std::string error;
            if (!recordCallArguments(signal, settings, arguments, error)) {
                std::fprintf(stderr, "%s\n", error.c_str());
                return 1;
            }
            for (int block : {16, 512}) {
                for (bool floatPath : {false, true}) {
                    const std::string key = caseKey(floatPath ? "f32" : "f64", settings.name, signalName(kind), block);
                    const bool timed = floatPath ? timeCase<float>(paths, settings, signal, arguments, block, key)
                                                 : timeCase<double>(paths, settings, signal, arguments, block, key);
                    if (!timed) return 1;
                }
            }
        }
    }
    return 0;
}
