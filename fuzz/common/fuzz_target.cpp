// The libFuzzer entry of every target, built once for each format with that
// format's driver (its plugin_under_fuzz.cpp).
//
// Input: a sequence of operations, each one byte (operation and instance)
// followed by its arguments; see the format's fuzz_operations.h.
#include "plugin_under_fuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::loadPluginUnderFuzz();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::runInput(data, size);
    return 0;
}
