/*
 * Holds the run's timings under text keys and turns them into the closing table and the met or
 * missed lines. Single timings pass through keep, which retains one per key, while the rounds of
 * effect cases are pooled and reduced to medians each time they are asked for. Writers and readers
 * must build keys with the same functions: a key that was not recorded gives an empty optional,
 * and printSummary leaves its line out.
 */
#include "figures.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <utility>

#include "bench_settings.h"
#include "bench_signals.h"

namespace bench {

namespace {

// Runs shorter than this (about 5 ms) only stand in until a longer one comes.
constexpr double kSteadyFrames = 200000.0;

// Effect and decay figures.
std::map<std::pair<Measured, std::string>, std::optional<Timing>>& store() {
    static std::map<std::pair<Measured, std::string>, std::optional<Timing>> figures;
    return figures;
}

// Floor figures per case key, one per call order (FloorOrder's values in turn).
std::map<std::string, std::array<std::optional<Timing>, 2>>& floors() {
    static std::map<std::string, std::array<std::optional<Timing>, 2>> figures;
    return figures;
}

void keep(std::optional<Timing>& kept, Timing timing) {
    if (!kept) {
        kept = timing;
        return;
    }
    const bool steady = timing.frames >= kSteadyFrames;
    // A short run gives way to any steady run, even a slower one, or to a longer short one; a
    // steady run gives way only to a cheaper steady one. For example, 1000 frames at 50 ns, then
    // 300000 at 42 and 300000 at 40 leave 40, and a later 5000 frames at 30 ns change nothing.
    if (kept->frames < kSteadyFrames ? (steady || timing.frames > kept->frames)
                                     : (steady && timing.nsPerFrame < kept->nsPerFrame))
        kept = timing;
}

// Block 16 over block 512, per frame, in every case.
constexpr double kSmallBlockLimit = 1.5;
// Silence after a loud passage over fresh silence.
constexpr double kDecayLimit = 1.05;
// Delay 0 is absent because it is the baseline the others are divided by.
constexpr int kDecaySeconds[] = {1, 10, 60};

void printOne(bool met, const std::string& what, double value, double limit) {
    std::printf("  %-6s %-42s %.3f (limit %.2f)\n", met ? "met" : "MISSED", what.c_str(), value, limit);
}

void printTable() {
    std::printf("\nPer stereo frame, from this run: medians of the rounds in which effect and floor took the same\n"
                "frames in turn (floor: the cheaper call order; ratio: the median of the rounds' ratios; core:\n"
                "share of one core at 48 kHz):\n");
    std::printf("  %-28s %9s %9s %7s %9s %7s\n", "case", "effect ns", "floor ns", "ratio", "beyond ns", "core %");
    for (const char* width : {"f64", "f32"})
        for (const EffectSettings& settings : kAllSettings)
            for (SignalKind kind : kTimedSignals)
                for (int block : kBlockSizes) {
                    const std::string key = caseKey(width, settings.name, signalName(kind), block);
                    const auto figures = paired(key);
                    // Cases that a filter kept from running have no rounds and get no row.
                    if (!figures) continue;
                    // The last column is the time spent on one second of audio: 10 ns per frame
                    // times 48000 frames is 0.48 ms, or 0.048 % of a core.
                    std::printf("  %-28s %9.2f %9.2f %7.3f %9.2f %7.3f\n", key.c_str(), figures->effectNs,
                                figures->floorNs, figures->ratio, figures->effectNs - figures->floorNs,
                                figures->effectNs * kSampleRate * 1e-9 * 100.0);
                }
}

}  // namespace

std::string caseKey(const char* width, const char* settings, const char* signal, int block) {
    return std::string(width) + "/" + settings + "/" + signal + "/" + std::to_string(block);
}

std::string decayKey(const char* width, int silenceSeconds) {
    return std::string(width) + "/after_" + std::to_string(silenceSeconds) + "s_silence";
}

// A new key first gets an empty entry, which keep fills at once. That is why figure can read an
// entry it finds without testing it.
void recordFigure(Measured what, const std::string& key, Timing timing) { keep(store()[{what, key}], timing); }

void recordFloor(FloorOrder order, const std::string& key, Timing timing) {
    keep(floors()[key][order == FloorOrder::Framewise ? 0 : 1], timing);
}

std::optional<double> figure(Measured what, const std::string& key) {
    if (what == Measured::Floor) {
        // Either call order may be absent, for instance when only one of the two floor cases ran;
        // the lower of those present is returned.
        auto found = floors().find(key);
        if (found == floors().end()) return std::nullopt;
        std::optional<double> lowest;
        for (const std::optional<Timing>& timing : found->second)
            if (timing && (!lowest || timing->nsPerFrame < *lowest)) lowest = timing->nsPerFrame;
        return lowest;
    }
    auto found = store().find({what, key});
    if (found == store().end()) return std::nullopt;
    return found->second->nsPerFrame;
}

// Takes a copy because sorting reorders it. There must be at least one value, since an empty
// vector has no middle to read. {4, 1, 3} gives 3, and {4, 1, 3, 2} gives 2.5.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

namespace {

std::map<std::string, std::vector<PairedRound>>& pools() {
    static std::map<std::string, std::vector<PairedRound>> rounds;
    return rounds;
}

}  // namespace

// The ratio need not equal effectNs over floorNs. Take rounds of effect, framewise and grouped at
// 12, 10, 11, then 18, 20, 22, then 22, 20, 22. The medians are 18, 20 and 22, so framewise is the
// floor; the rounds' ratios are 1.2, 0.9 and 1.1, and their median is 1.1, not 0.9.
PairedFigures pairedFigures(const std::vector<PairedRound>& rounds) {
    if (rounds.empty()) return {0.0, 0.0, 0.0};
    std::vector<double> effect, framewise, grouped;
    for (const PairedRound& round : rounds) {
        effect.push_back(round.effect);
        framewise.push_back(round.framewise);
        grouped.push_back(round.grouped);
    }
    const double framewiseNs = median(framewise), groupedNs = median(grouped);
    // The order is chosen once for all rounds, with a tie going to framewise. Taking the cheaper
    // one in each round would favour whichever floor happened to be lucky and push the ratio up.
    const bool byFrame = framewiseNs <= groupedNs;
    std::vector<double> ratios;
    for (const PairedRound& round : rounds) ratios.push_back(round.effect / (byFrame ? round.framewise : round.grouped));
    return {median(effect), byFrame ? framewiseNs : groupedNs, median(ratios)};
}

void recordRounds(const std::string& key, const std::vector<PairedRound>& rounds) {
    std::vector<PairedRound>& pool = pools()[key];
    // Rounds are appended, never averaged per run, so each round weighs the same however many its
    // run had.
    pool.insert(pool.end(), rounds.begin(), rounds.end());
}

std::optional<PairedFigures> paired(const std::string& key) {
    auto found = pools().find(key);
    if (found == pools().end() || found->second.empty()) return std::nullopt;
    return pairedFigures(found->second);
}

std::optional<double> floorLimit(const char* width, const char* settings, const char* signal, int block) {
    // Effect over floor. Silence makes fewer calls than its floor times
    // (glibc returns tiny arguments untouched), so there the floor is no
    // lower bound.
    constexpr double kMusic = 1.30, kMusicAt16 = 1.6, kSilence = 1.25, kNoise64 = 1.10, kNoise32 = 1.20,
                     kDrivenNoise = 1.00;
    // A std::string makes the comparisons below look at the text; two const char pointers would be
    // compared by address.
    const std::string kind = signal;
    // Block 16 is settled before the general test for 512, which would otherwise turn music at 16
    // away. Width matters only for noise that is not driven: f32, tilted, noise at 512 gives 1.20,
    // while driven noise gives 1.00 in both widths.
    if (block == 16) return kind == "music" ? std::optional<double>(kMusicAt16) : std::nullopt;
    if (block != 512) return std::nullopt;
    if (kind == "music") return kMusic;
    if (kind == "zeros") return kSilence;
    if (std::string(settings) == "driven") return kDrivenNoise;
    return std::string(width) == "f64" ? kNoise64 : kNoise32;
}

void printSummary() {
    printTable();
    std::printf("\nTargets on this run:\n");
    for (const char* width : {"f64", "f32"})
        for (int block : {512, 16})
            for (SignalKind kind : kTimedSignals)
                for (const EffectSettings& settings : kAllSettings) {
                    const auto limit = floorLimit(width, settings.name, signalName(kind), block);
                    const std::string key = caseKey(width, settings.name, signalName(kind), block);
                    const auto figures = paired(key);
                    if (limit && figures)
                        printOne(figures->ratio <= *limit, key + " effect/floor", figures->ratio, *limit);
                }
    for (const char* width : {"f64", "f32"})
        for (const EffectSettings& settings : kAllSettings)
            for (SignalKind kind : kTimedSignals) {
                // These figures are the lowest median among a case's steady runs, not medians of
                // the pooled rounds, so with repetitions they can differ from the table.
                const auto effect512 = figure(Measured::Effect, caseKey(width, settings.name, signalName(kind), 512));
                const std::string key16 = caseKey(width, settings.name, signalName(kind), 16);
                const auto effect16 = figure(Measured::Effect, key16);
                if (effect16 && effect512)
                    printOne(*effect16 <= kSmallBlockLimit * *effect512, key16 + " vs 512",
                             *effect16 / *effect512, kSmallBlockLimit);
            }
    for (const char* width : {"f64", "f32"}) {
        // The baseline is the decay case whose silence starts right after the loud passage. The
        // vs_fresh_zeros counter in decayCase divides by an effect case fed zeros from the start,
        // so the two ratios can differ.
        const auto fresh = figure(Measured::Decay, decayKey(width, 0));
        for (int seconds : kDecaySeconds) {
            const auto later = figure(Measured::Decay, decayKey(width, seconds));
            if (fresh && later)
                printOne(*later <= kDecayLimit * *fresh, "decay/" + decayKey(width, seconds) + " vs 0 s",
                         *later / *fresh, kDecayLimit);
        }
    }
}

}  // namespace bench
