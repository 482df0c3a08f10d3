// Tonnerell3 per-frame cost through its AEffect record, beside the cost of
// its mandated library calls and beside DPF's 3 Band EQ.
//   TONNERELL3_PLUGIN   the plug-in to load (default: the one built here)
//   TONNERELL3_BENCH_EQ the 3 Band EQ library (default: Debian's path)
// Google Benchmark options (--benchmark_filter=... and so on) pass through.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "cases.h"
#include "figures.h"

namespace {

std::string fromEnvironment(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : fallback;
}

bool readable(const std::string& path) { return std::ifstream(path).good(); }

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const std::string plugin = fromEnvironment("TONNERELL3_PLUGIN", TONNERELL3_BUILT_PLUGIN);
    std::string eq = fromEnvironment("TONNERELL3_BENCH_EQ", "/usr/lib/vst/3BandEQ-vst.so");
    if (!readable(eq)) {
        std::fprintf(stderr, "3 Band EQ not found at %s: its cases are skipped (apt-get install dpf-plugins-vst)\n",
                     eq.c_str());
        eq.clear();
    }
    bench::registerCases(plugin, eq);
    benchmark::RunSpecifiedBenchmarks();
    bench::printSummary();
    benchmark::Shutdown();
    return 0;
}
