// Every result code of the VST3 layer against its published value, written
// here as numbers: the plug-in and this host share the layer's header, so a
// wrong value there would pass every other test unnoticed. Windows uses
// COM's HRESULT values, every other platform small numbers; this program
// runs on Linux and, cross-built, under Wine, so both sets are checked.
#include <gtest/gtest.h>

#include <cstdint>

#include "base_types.h"
#include "plugin_instance.h"

using namespace vst3;
using namespace vst3host;

namespace {

struct Published {
    const char* name;
    tresult defined;
    std::uint32_t value;  // the published bits
};

#define ROW(code, windows, elsewhere) {#code, code, WINDOWS_OR(windows, elsewhere)}
#if defined(_WIN32)
#define WINDOWS_OR(windows, elsewhere) windows
#else
#define WINDOWS_OR(windows, elsewhere) static_cast<std::uint32_t>(elsewhere)
#endif

const Published kCodes[] = {
    ROW(kNoInterface, 0x80004002u, -1),     // E_NOINTERFACE
    ROW(kResultOk, 0x00000000u, 0),         // S_OK
    ROW(kResultTrue, 0x00000000u, 0),       // S_OK
    ROW(kResultFalse, 0x00000001u, 1),      // S_FALSE
    ROW(kInvalidArgument, 0x80070057u, 2),  // E_INVALIDARG
    ROW(kNotImplemented, 0x80004001u, 3),   // E_NOTIMPL
    ROW(kInternalError, 0x80004005u, 4),    // E_FAIL
    ROW(kNotInitialized, 0x8000FFFFu, 5),   // E_UNEXPECTED
    ROW(kOutOfMemory, 0x8007000Eu, 6),      // E_OUTOFMEMORY
};
#undef ROW
#undef WINDOWS_OR

TEST(ResultCodes, EachHasItsPublishedValue) {
    for (const Published& code : kCodes)
        EXPECT_EQ(static_cast<std::uint32_t>(code.defined), code.value) << code.name;
}

// The module's answers carry the same bits (it was built from the same
// header, but a host compares with the published numbers).
TEST(ResultCodes, TheModuleAnswersWithThePublishedBits) {
    PluginInstance instance;
#if defined(_WIN32)
    const std::uint32_t invalidArgument = 0x80070057u, notInitialized = 0x8000FFFFu, noInterface = 0x80004002u;
#else
    const std::uint32_t invalidArgument = 2u, notInitialized = 5u, noInterface = static_cast<std::uint32_t>(-1);
#endif
    EXPECT_EQ(static_cast<std::uint32_t>(instance.component->queryInterface(IComponent::iid.data(), nullptr)),
              invalidArgument);
    void* object = nullptr;
    EXPECT_EQ(static_cast<std::uint32_t>(instance.component->queryInterface(IPluginFactory::iid.data(), &object)),
              noInterface);
    ProcessData data{};
    EXPECT_EQ(static_cast<std::uint32_t>(instance.processor->process(data)), notInitialized) << "before setActive";
}

}  // namespace
