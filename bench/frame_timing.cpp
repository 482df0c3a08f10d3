// Per-frame cost of a Windows build under Wine, timed with std::chrono:
// Tonnerell3 through its AEffect record beside its floor, the C runtime's
// sin and asin (and frexp) on the same values. Google Benchmark has no
// mingw build here, so this stands in for it; the figures are informational.
//   tonnerell3_frame_timing.exe [plug-in DLL]
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench_settings.h"
#include "bench_signals.h"
#include "call_arguments.h"
#include "figures.h"
#include "floor_calls.h"
#include "hosted_effect.h"

namespace {

using namespace bench;

// The lowest ns per frame of five runs of about 50 ms, one block per step.
template <typename Step>
double bestNsPerFrame(int block, Step&& step) {
    double best = 1e30;
    for (int run = 0; run < 5; ++run) {
        std::size_t first = 0;
        long frames = 0;
        const auto begin = std::chrono::steady_clock::now();
        auto now = begin;
        while (now - begin < std::chrono::milliseconds(50)) {
            for (int i = 0; i < 16; ++i) {
                step(first);
                first = (first + static_cast<std::size_t>(block)) % kSignalFrames;
                frames += block;
            }
            now = std::chrono::steady_clock::now();
        }
        const double ns = std::chrono::duration<double, std::nano>(now - begin).count() / double(frames);
        if (ns < best) best = ns;
    }
    return best;
}

template <typename Sample>
double effectCost(const std::string& path, const EffectSettings& settings, const StereoSignal<double>& signal,
                  int block) {
    std::string error;
    std::unique_ptr<HostedEffect> effect = HostedEffect::open(path, kSampleRate, kLargestBlock, error);
    if (!effect) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return -1.0;
    }
    effect->apply(settings);
    StereoSignal<Sample> input = convertSignal<Sample>(signal);
    std::vector<Sample> outL(kLargestBlock), outR(kLargestBlock);
    return bestNsPerFrame(block, [&](std::size_t first) {
        Sample* inputs[2] = {input.left.data() + first, input.right.data() + first};
        Sample* outputs[2] = {outL.data(), outR.data()};
        effect->process(inputs, outputs, block);
    });
}

double floorCost(const CallArguments& arguments, bool frexp, int block) {
    std::vector<double> outL(kLargestBlock), outR(kLargestBlock);
    volatile double sink = 0.0;
    double best = 1e30;
    for (FloorOrder order : {FloorOrder::Framewise, FloorOrder::Grouped}) {
        const double ns = bestNsPerFrame(block, [&](std::size_t first) {
            sink = sink + floorCalls(order, frexp, arguments, first, block, outL.data(), outR.data());
        });
        if (ns < best) best = ns;
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string path = argc > 1 ? argv[1] : (sizeof(void*) == 8 ? "Tonnerell364.dll" : "Tonnerell332.dll");
    std::printf("%s, ns per stereo frame (floor: C runtime sin/asin, 32-bit path also frexp)\n", path.c_str());
    std::printf("  %-28s %9s %9s %7s\n", "case", "effect", "floor", "ratio");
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
                    const double effect = floatPath ? effectCost<float>(path, settings, signal, block)
                                                    : effectCost<double>(path, settings, signal, block);
                    if (effect < 0.0) return 1;
                    const double floor = floorCost(arguments, floatPath, block);
                    const std::string key = caseKey(floatPath ? "f32" : "f64", settings.name, signalName(kind), block);
                    std::printf("  %-28s %9.2f %9.2f %7.3f\n", key.c_str(), effect, floor, effect / floor);
                }
            }
        }
    }
    return 0;
}
