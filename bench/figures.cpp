#include "figures.h"

#include <array>
#include <cstdio>
#include <map>
#include <utility>

#include "bench_settings.h"

namespace bench {

namespace {

// Runs shorter than this (about 5 ms) only stand in until a longer one comes.
constexpr double kSteadyFrames = 200000.0;

// Effect and 3 Band EQ figures.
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
    if (kept->frames < kSteadyFrames ? (steady || timing.frames > kept->frames)
                                     : (steady && timing.nsPerFrame < kept->nsPerFrame))
        kept = timing;
}

void printOne(bool met, const char* format, double value, double limit, const std::string& what) {
    std::printf("  %-6s %-40s ", met ? "met" : "MISSED", what.c_str());
    std::printf(format, value, limit);
    std::printf("\n");
}

}  // namespace

std::string caseKey(const char* width, const char* settings, const char* signal, int block) {
    return std::string(width) + "/" + settings + "/" + signal + "/" + std::to_string(block);
}

std::string eqKey(const char* signal, int block) { return caseKey("f32", "default", signal, block); }

void recordFigure(Measured what, const std::string& key, Timing timing) { keep(store()[{what, key}], timing); }

void recordFloor(FloorOrder order, const std::string& key, Timing timing) {
    keep(floors()[key][order == FloorOrder::Framewise ? 0 : 1], timing);
}

std::optional<double> figure(Measured what, const std::string& key) {
    if (what == Measured::Floor) {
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

void printSummary() {
    std::printf("\nPer stereo frame, from this run (floor: the cheaper call order; core: share of one core at 48 kHz):\n");
    std::printf("  %-28s %9s %9s %7s %9s %9s %7s\n", "case", "effect ns", "floor ns", "ratio", "beyond ns", "3BandEQ",
                "core %");
    const char* signals[] = {"noise", "zeros"};
    for (const char* width : {"f64", "f32"})
        for (const EffectSettings& settings : kAllSettings)
            for (const char* signal : signals)
                for (int block : kBlockSizes) {
                    const std::string key = caseKey(width, settings.name, signal, block);
                    const auto effect = figure(Measured::Effect, key);
                    if (!effect) continue;
                    const auto floor = figure(Measured::Floor, key);
                    const auto eq = figure(Measured::ThreeBandEq, eqKey(signal, block));
                    std::printf("  %-28s %9.2f", key.c_str(), *effect);
                    if (floor)
                        std::printf(" %9.2f %7.3f %9.2f", *floor, *effect / *floor, *effect - *floor);
                    else
                        std::printf(" %9s %7s %9s", "-", "-", "-");
                    if (eq)
                        std::printf(" %9.2f", *eq);
                    else
                        std::printf(" %9s", "-");
                    std::printf(" %7.3f\n", *effect * kSampleRate * 1e-9 * 100.0);
                }

    std::printf("\nTargets on this run:\n");
    for (const char* width : {"f64", "f32"}) {
        const double ratioLimit = width[1] == '6' ? 1.15 : 1.3;
        for (const EffectSettings& settings : kAllSettings) {
            for (const char* signal : signals) {
                const std::string at512 = caseKey(width, settings.name, signal, 512);
                const auto effect512 = figure(Measured::Effect, at512);
                const auto floor512 = figure(Measured::Floor, at512);
                if (effect512 && floor512)
                    printOne(*effect512 <= ratioLimit * *floor512, "ratio %.3f (limit %.2f)", *effect512 / *floor512,
                             ratioLimit, at512 + " effect/floor");
                const auto effect16 = figure(Measured::Effect, caseKey(width, settings.name, signal, 16));
                if (effect16 && effect512)
                    printOne(*effect16 <= 1.5 * *effect512, "ratio %.3f (limit %.2f)", *effect16 / *effect512, 1.5,
                             caseKey(width, settings.name, signal, 16) + " vs 512");
                // Beyond the floor, below 3 Band EQ's whole cost: one line for all block sizes.
                std::string line;
                bool allMet = true, any = false;
                for (int block : kBlockSizes) {
                    const std::string key = caseKey(width, settings.name, signal, block);
                    const auto effect = figure(Measured::Effect, key);
                    const auto floor = figure(Measured::Floor, key);
                    const auto eq = figure(Measured::ThreeBandEq, eqKey(signal, block));
                    if (!effect || !floor || !eq) continue;
                    char part[64];
                    std::snprintf(part, sizeof part, " %d: %.2f < %.2f%s", block, *effect - *floor, *eq,
                                  *effect - *floor < *eq ? "" : " (no)");
                    line += part;
                    allMet = allMet && *effect - *floor < *eq;
                    any = true;
                }
                if (any)
                    std::printf("  %-6s %-40s%s\n", allMet ? "met" : "MISSED",
                                (std::string(width) + "/" + settings.name + "/" + signal + " beyond floor vs EQ").c_str(),
                                line.c_str());
            }
        }
    }
    if (!figure(Measured::ThreeBandEq, eqKey("noise", 512)))
        std::printf("  (no 3 Band EQ figures: dpf-plugins-vst not installed or filtered out)\n");
}

}  // namespace bench
