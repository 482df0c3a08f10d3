// What a target's driver offers its libFuzzer entry (fuzz_target.cpp): the
// two calls each format folder's plugin_under_fuzz.cpp defines, around that
// format's PluginUnderFuzz.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzzing {

// Loads the plug-in under fuzz as a host of its format does, once, before
// fuzzing starts (so its coverage counters are registered); stops the
// target when it cannot.
void loadPluginUnderFuzz();

// Runs one fuzz input (the format's fuzz_operations.h) on fresh instances of
// the plug-in; each has ended by the time it returns, so the leak check sees
// everything the plug-in obtained.
void runInput(const std::uint8_t* data, std::size_t size);

}  // namespace fuzzing
