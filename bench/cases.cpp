/*
 * Builds the benchmark cases and registers them with Google Benchmark. Each case does its costly
 * setup (signals, recorded call arguments, opening and warming the effect) before its timed loop,
 * and the signals and arguments stay cached for later cases. Floor, effect and decay cases store
 * their results under text keys, from which the closing summary is drawn. Registration order
 * counts: a decay case looks up the figure of an effect case, which therefore has to run first.
 */
#include "cases.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <utility>

#include "bench_settings.h"
#include "bench_signals.h"
#include "call_arguments.h"
#include "figures.h"
#include "floor_calls.h"
#include "floor_parts.h"
#include "hosted_effect.h"
#include "rounds.h"

namespace bench {

namespace {

constexpr int kDecayBlock = 512;
// Untimed frames an effect case plays before it is timed (one second).
constexpr std::size_t kWarmUpFrames = 48 * 1024;

const StereoSignal<double>& signalFrames(SignalKind kind) {
    static std::map<SignalKind, StereoSignal<double>> cache;
    auto found = cache.find(kind);
    // A map never moves its entries when it grows, so the references handed out stay valid while
    // other signals are added.
    if (found == cache.end()) found = cache.emplace(kind, makeSignal(kind, kSignalFrames)).first;
    return found->second;
}

const CallArguments* callArguments(const EffectSettings& settings, SignalKind kind, std::string& error) {
    static std::map<std::pair<std::string, SignalKind>, CallArguments> cache;
    // The settings are told apart by name alone, so two settings with one name would share the
    // arguments of whichever was recorded first.
    const auto key = std::make_pair(std::string(settings.name), kind);
    auto found = cache.find(key);
    if (found != cache.end()) return &found->second;
    CallArguments arguments;
    // A failed recording is not cached, so the next case with this key tries again and reports its
    // own error.
    if (!recordCallArguments(signalFrames(kind), settings, arguments, error)) return nullptr;
    return &cache.emplace(key, std::move(arguments)).first->second;
}

template <typename Sample>
const char* widthName() {
    return sizeof(Sample) == sizeof(float) ? "f32" : "f64";
}

// The timed loop: one step(first frame) per iteration over successive blocks
// of the signal. Returns the wall-clock ns per frame of this run.
template <typename Step>
Timing timeBlocks(benchmark::State& state, int block, Step&& step) {
    std::size_t first = 0;
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        step(first);
        first += static_cast<std::size_t>(block);
        // Goes back to the start when the next block would not fit whole. With 512 frames the last
        // block starts at 1048064; the next start, 1048576, would run past the end and becomes 0.
        if (first + static_cast<std::size_t>(block) > kSignalFrames) first = 0;
    }
    const auto end = std::chrono::steady_clock::now();
    // iterations() is read after the loop, when it holds the number of steps really taken.
    const double frames = static_cast<double>(state.iterations()) * block;
    state.SetItemsProcessed(static_cast<std::int64_t>(frames));
    const double nsPerFrame = std::chrono::duration<double, std::nano>(end - begin).count() / frames;
    state.counters["ns_per_frame"] = nsPerFrame;
    return {nsPerFrame, frames};
}

// A hosted effect with its input signal and one output block, as a host holds them.
template <typename Sample>
struct HostLoop {
    // open must succeed and play must choose a signal before process or run is called. The effect
    // lives as long as this object, so its filter state carries over from one run to the next.
    std::unique_ptr<HostedEffect> effect;
    StereoSignal<Sample> input;
    std::vector<Sample> outL, outR;

    bool open(benchmark::State& state, const std::string& path) {
        std::string error;
        // Opened for the largest block, so a single setup serves every block size in kBlockSizes.
        effect = HostedEffect::open(path, kSampleRate, kLargestBlock, error);
        if (!effect) {
            state.SkipWithError(error.c_str());
            return false;
        }
        if (sizeof(Sample) == sizeof(double) && !effect->canProcessDouble()) {
            state.SkipWithError("the effect has no 64-bit processing");
            return false;
        }
        // Each block is written to the start of these buffers, whatever its place in the signal,
        // so they need room for one largest block only.
        outL.assign(kLargestBlock, Sample(0));
        outR.assign(kLargestBlock, Sample(0));
        return true;
    }
    // Swaps the input without touching the effect, which is how decayCase goes from loud noise to
    // silence with the filters still ringing.
    void play(SignalKind kind) { input = convertSignal<Sample>(signalFrames(kind)); }
    // first + frames must not exceed kSignalFrames, as nothing here wraps inside a block.
    void process(std::size_t first, int frames) {
        Sample* inputs[2] = {input.left.data() + first, input.right.data() + first};
        Sample* outputs[2] = {outL.data(), outR.data()};
        effect->process(inputs, outputs, frames);
    }
    // Untimed: frames frames of the current signal in blocks.
    void run(std::size_t frames, int block) {
        std::size_t first = 0;
        // Plays whole blocks, so the count is rounded up: 48000 frames in blocks of 512 become 94
        // blocks, or 48128 frames.
        for (std::size_t done = 0; done < frames; done += static_cast<std::size_t>(block)) {
            process(first, block);
            first = (first + static_cast<std::size_t>(block)) % kSignalFrames;
        }
    }
};

// The recorded call arguments of the settings and signal; null, with the
// case skipped and the reason given, when they cannot be recorded.
const CallArguments* argumentsOrSkip(benchmark::State& state, const EffectSettings& settings, SignalKind kind) {
    std::string error;
    const CallArguments* arguments = callArguments(settings, kind, error);
    if (arguments == nullptr) state.SkipWithError(error.c_str());
    return arguments;
}

template <typename Sample>
void floorCase(benchmark::State& state, FloorOrder order, EffectSettings settings, SignalKind kind, int block) {
    const CallArguments* arguments = argumentsOrSkip(state, settings, kind);
    if (arguments == nullptr) return;
    std::vector<double> outL(block), outR(block);
    double sink = 0.0;
    // Only the 32-bit path has the frexp calls, so the 64-bit floor leaves them out.
    constexpr bool frexp = sizeof(Sample) == sizeof(float);
    const Timing timing = timeBlocks(state, block, [&](std::size_t first) {
        sink += floorCalls(order, frexp, *arguments, first, block, outL.data(), outR.data());
    });
    // Using the sum after the loop keeps the compiler from dropping the calls whose results nobody
    // reads.
    benchmark::DoNotOptimize(sink);
    recordFloor(order, caseKey(widthName<Sample>(), settings.name, signalName(kind), block), timing);
}

void floorPartCase(benchmark::State& state, FloorPart part, EffectSettings settings, SignalKind kind, int block) {
    const CallArguments* arguments = argumentsOrSkip(state, settings, kind);
    if (arguments == nullptr) return;
    std::vector<double> outL(block), outR(block);
    timeBlocks(state, block,
               [&](std::size_t first) { floorPart(part, *arguments, first, block, outL.data(), outR.data()); });
    benchmark::DoNotOptimize(outL.data());
    benchmark::DoNotOptimize(outR.data());
}

// The effect in rounds, each round's frames then taken by both floor orders
// on the same recorded arguments: one iteration is one round of all three,
// and the case's figures are the medians of its rounds (figures.h).
template <typename Sample>
void effectCase(benchmark::State& state, std::string path, EffectSettings settings, SignalKind kind, int block) {
    HostLoop<Sample> host;
    if (!host.open(state, path)) return;
    const CallArguments* arguments = argumentsOrSkip(state, settings, kind);
    if (arguments == nullptr) return;
    host.effect->apply(settings);
    host.play(kind);
    // The warm-up follows apply and play, so the timed rounds find the effect already running on
    // these settings and this signal.
    host.run(kWarmUpFrames, block);
    std::vector<double> floorL(block), floorR(block);
    constexpr bool frexp = sizeof(Sample) == sizeof(float);
    std::vector<PairedRound> rounds;
    std::size_t first = 0;
    for (auto _ : state) {
        PairedRound round{};
        // The effect and both floors start from the same first, which moves on only after all
        // three are timed. Advancing it earlier would pair times taken on different frames.
        round.effect = timeRound(first, block, [&](std::size_t at) { host.process(at, block); });
        timeFloors(*arguments, frexp, first, block, floorL, floorR, round);
        rounds.push_back(round);
        first = nextRound(first);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kRoundFrames));
    const PairedFigures figures = pairedFigures(rounds);
    const double ns = figures.effectNs;
    state.counters["ns_per_frame"] = ns;

    const std::string key = caseKey(widthName<Sample>(), settings.name, signalName(kind), block);
    recordRounds(key, rounds);
    // Stored besides the pooled rounds because the block 16 against 512 check and decayCase read
    // single figures, not pools.
    recordFigure(Measured::Effect, key, Timing{ns, static_cast<double>(rounds.size() * kRoundFrames)});
    // In the JSON output (--benchmark_out) too, for scripts: ratio against
    // ratio_limit where a case has a target.
    if (!rounds.empty()) {
        state.counters["floor_ns"] = figures.floorNs;
        state.counters["ratio"] = figures.ratio;
        state.counters["beyond_floor_ns"] = ns - figures.floorNs;
    }
    // Cases without a target get no ratio_limit counter at all, so a script has to expect it
    // missing.
    if (const auto limit = floorLimit(widthName<Sample>(), settings.name, signalName(kind), block))
        state.counters["ratio_limit"] = *limit;
}

// Silence after one second at 0 dBFS, timed after silenceSeconds of
// silence: filter states that decayed into subnormal numbers would show here
// as a cost that climbs with the delay.
template <typename Sample>
void decayCase(benchmark::State& state, std::string path, int silenceSeconds) {
    HostLoop<Sample> host;
    if (!host.open(state, path)) return;
    host.effect->apply(kDrivenSettings);
    const std::size_t second = static_cast<std::size_t>(kSampleRate);
    host.play(SignalKind::Loud);
    // Leaves the filters full of a driven signal at full scale, the state whose decay is to be
    // timed.
    host.run(second, kDecayBlock);
    host.play(SignalKind::Zeros);
    // With 0 seconds this plays nothing, and timing begins on the first silent block. At 60
    // seconds it passes over the signal more than twice, which makes no difference with zeros.
    host.run(second * static_cast<std::size_t>(silenceSeconds), kDecayBlock);
    const Timing timing =
        timeBlocks(state, kDecayBlock, [&](std::size_t first) { host.process(first, kDecayBlock); });
    recordFigure(Measured::Decay, decayKey(widthName<Sample>(), silenceSeconds), timing);
    // This has to match the key effectCase records under. If a filter left that case out, the
    // figure is empty and the counter is omitted.
    const std::string fresh = caseKey(widthName<Sample>(), kDrivenSettings.name, "zeros", kDecayBlock);
    if (const auto zeros = figure(Measured::Effect, fresh))
        state.counters["vs_fresh_zeros"] = timing.nsPerFrame / *zeros;
}

// Arguments are taken by value because the cases run after registration has returned, when the
// caller's locals are gone. Real time is used so that iterations are sized by the wall clock, as
// in the cases' own figures.
template <typename Function, typename... Arguments>
void add(const std::string& name, Function function, Arguments... arguments) {
    benchmark::RegisterBenchmark(name.c_str(), function, arguments...)->UseRealTime();
}

// Each width gets 3 settings by 3 signals by 4 blocks, 36 keys, and each key two floor cases and
// then one effect case: 108 in all.
template <typename Sample>
void registerWidth(const std::string& pluginPath) {
    for (const EffectSettings& settings : kAllSettings) {
        for (SignalKind kind : kTimedSignals) {
            for (int block : kBlockSizes) {
                const std::string key = caseKey(widthName<Sample>(), settings.name, signalName(kind), block);
                for (FloorOrder order : {FloorOrder::Framewise, FloorOrder::Grouped})
                    add(std::string("floor/") + floorOrderName(order) + "/" + key, floorCase<Sample>, order, settings,
                        kind, block);
                add("tonnerell3/" + key, effectCase<Sample>, pluginPath, settings, kind, block);
            }
        }
    }
}

}  // namespace

void registerCases(const std::string& pluginPath) {
    registerWidth<double>(pluginPath);
    registerWidth<float>(pluginPath);
    for (const EffectSettings& settings : {kDefaultSettings, kDrivenSettings})
        for (FloorPart part : {FloorPart::Sines, FloorPart::Arcsines, FloorPart::ControlRegister})
            add(std::string("floor_part/") + floorPartName(part) + "/" + settings.name + "/noise/512", floorPartCase,
                part, settings, SignalKind::Noise, 512);
    // One fixed stretch of five seconds per case, so the delay is what it says.
    const auto iterations = static_cast<benchmark::IterationCount>(5 * kSampleRate / kDecayBlock);
    // The count is 468 iterations, cut down from 468.75, or 239616 frames. That is less than the
    // signal's length, so timing never wraps, and more than kSteadyFrames, so a single run counts
    // as steady. Each delay here other than 0 needs its entry in kDecaySeconds to show up in the
    // summary.
    for (int seconds : {0, 1, 10, 60}) {
        const std::string after = std::string("/") + kDrivenSettings.name + "/after_" + std::to_string(seconds) + "s_silence";
        benchmark::RegisterBenchmark(("decay/f64" + after).c_str(), decayCase<double>, pluginPath, seconds)
            ->UseRealTime()
            ->Iterations(iterations);
        benchmark::RegisterBenchmark(("decay/f32" + after).c_str(), decayCase<float>, pluginPath, seconds)
            ->UseRealTime()
            ->Iterations(iterations);
    }
}

}  // namespace bench
