// Tonnerell3 per-frame cost through its AEffect record, beside the cost of
// its mandated library calls on the same audio.
//   TONNERELL3_PLUGIN   the plug-in to load (default: the one built here)
// Google Benchmark options (--benchmark_filter=... and so on) pass through.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "cases.h"
#include "figures.h"

namespace {

std::string fromEnvironment(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : fallback;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const std::string plugin = fromEnvironment("TONNERELL3_PLUGIN", TONNERELL3_BUILT_PLUGIN);
    bench::registerCases(plugin);
    benchmark::RunSpecifiedBenchmarks();
    bench::printSummary();
    benchmark::Shutdown();
    return 0;
}
