#include "figures.h"

#include <cstdio>
#include <map>
#include <utility>

#include "bench_settings.h"

namespace bench {

namespace {

std::map<std::pair<Measured, std::string>, double>& store() {
    static std::map<std::pair<Measured, std::string>, double> figures;
    return figures;
}

// The 3 Band EQ is measured on the 32-bit path, the only one it has, and
// stands beside both of ours.
std::string eqKey(const char* signal, int block) { return caseKey("f32", "default", signal, block); }

void printOne(bool met, const char* format, double value, double limit, const std::string& what) {
    std::printf("  %-6s %-40s ", met ? "met" : "MISSED", what.c_str());
    std::printf(format, value, limit);
    std::printf("\n");
}

}  // namespace

std::string caseKey(const char* width, const char* settings, const char* signal, int block) {
    return std::string(width) + "/" + settings + "/" + signal + "/" + std::to_string(block);
}

void recordFigure(Measured what, const std::string& key, double nsPerFrame) {
    store()[{what, key}] = nsPerFrame;
}

std::optional<double> figure(Measured what, const std::string& key) {
    auto found = store().find({what, key});
    if (found == store().end()) return std::nullopt;
    return found->second;
}

void printTargets() {
    std::printf("\nTargets on this run (noise at -12 dBFS and exact zeros; ns per stereo frame):\n");
    const EffectSettings settingsList[] = {kDefaultSettings, kTiltedSettings};
    const char* signals[] = {"noise", "zeros"};
    for (const char* width : {"f64", "f32"}) {
        const double ratioLimit = width[1] == '6' ? 1.15 : 1.3;
        for (const EffectSettings& settings : settingsList) {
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
                for (int block : kBlockSizes) {
                    const std::string key = caseKey(width, settings.name, signal, block);
                    const auto effect = figure(Measured::Effect, key);
                    const auto floor = figure(Measured::Floor, key);
                    const auto eq = figure(Measured::ThreeBandEq, eqKey(signal, block));
                    if (effect && floor && eq)
                        printOne(*effect - *floor < *eq, "%.2f ns (3 Band EQ %.2f ns)", *effect - *floor, *eq,
                                 key + " beyond floor");
                }
            }
        }
    }
    if (!figure(Measured::ThreeBandEq, eqKey("noise", 512)))
        std::printf("  (no 3 Band EQ figures: dpf-plugins-vst not installed or filtered out)\n");
}

}  // namespace bench
