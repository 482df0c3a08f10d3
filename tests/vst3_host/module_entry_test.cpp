// A module whose load entry answers false is refused at its entry and
// unloaded, natively (ModuleEntry) and under Wine (InitDll): the module in
// TONNERELL3_VST3_REFUSING_MODULE (refusing_entry_module.cpp).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "vst3_module.h"

namespace vst3host {
namespace {

#if defined(_WIN32)
constexpr const char* kEntryName = "InitDll";
#else
constexpr const char* kEntryName = "ModuleEntry";
#endif

TEST(Vst3ModuleEntry, AnsweringFalseRefusesTheModule) {
    const char* path = std::getenv("TONNERELL3_VST3_REFUSING_MODULE");
    ASSERT_NE(path, nullptr) << "set TONNERELL3_VST3_REFUSING_MODULE";
    std::string error;
    hostkit::Vst3Module::Failure failure = hostkit::Vst3Module::Failure::none;
    EXPECT_EQ(hostkit::Vst3Module::open(path, error, &failure), nullptr);
    EXPECT_EQ(failure, hostkit::Vst3Module::Failure::entryRefused);
    EXPECT_EQ(error, std::string(kEntryName) + " answered false");
    EXPECT_FALSE(hostkit::Vst3Module::isLoaded(path)) << "a refused module is unloaded";
}

}  // namespace
}  // namespace vst3host
