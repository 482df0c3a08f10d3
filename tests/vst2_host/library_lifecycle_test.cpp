// Loading and unloading the plug-in library the way a host does when it scans
// its plug-in folder: the library's load and unload notifications must let it
// go both ways, again and again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <system_error>

#include "shared_library.h"
#include "test_host.h"

using namespace vst;
namespace fs = std::filesystem;

namespace {

// A copy under a name of its own is a separate module, so opening it runs the
// load notification although the test program holds the original already.
fs::path privateCopyOfThePlugin() {
    const fs::path original(testhost::pluginPath());
    const std::string unique = std::to_string(std::random_device{}());
    fs::path copy = fs::temp_directory_path() / (original.stem().string() + "-lifecycle-" + unique +
                                                 original.extension().string());
    fs::copy_file(original, copy, fs::copy_options::overwrite_existing);
    return copy;
}

TEST(LibraryLifecycle, LoadsServesAndUnloadsRepeatedly) {
    const fs::path copy = privateCopyOfThePlugin();
    for (int round = 0; round < 3; ++round) {
        std::string error;
        std::unique_ptr<hostkit::SharedLibrary> library = hostkit::SharedLibrary::open(copy.string(), error);
        ASSERT_TRUE(library) << "round " << round << ": " << error;
        const auto entry = library->symbol<hostkit::Vst2Entry>("VSTPluginMain");
        ASSERT_NE(entry, nullptr);
        AEffect* effect = entry(&testhost::HostCallback::callback);
        ASSERT_NE(effect, nullptr) << "round " << round;
        EXPECT_EQ(effect->dispatcher(effect, effGetVendorVersion, 0, 0, nullptr, 0.0f), 1000);
        EXPECT_EQ(effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f), 1);
    }
    // Windows refuses to delete a library that is still mapped, so removing
    // the copy also shows that the last unload went through.
    std::error_code removeError;
    EXPECT_TRUE(fs::remove(copy, removeError)) << copy.string() << ": " << removeError.message();
}

// A copy cut short, or marked as built for another machine, is refused from
// its headers (ELF here, PE on Windows) before the system loader sees it: a
// truncated module mapped by the loader ends the host with SIGBUS, and one
// of another machine is reported as missing.
TEST(LibraryLifecycle, SpoiltCopiesAreRefusedFromTheirHeaders) {
    const fs::path copy = privateCopyOfThePlugin();
    std::ifstream in(copy, std::ios::binary);
    const std::string original{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();
    const bool pe = original.compare(0, 2, "MZ") == 0;
    const std::size_t machineAt = pe ? 4 + static_cast<unsigned char>(original[0x3c]) +
                                           256u * static_cast<unsigned char>(original[0x3d])
                                     : 18;
    std::string otherMachine = original;
    otherMachine.replace(machineAt, 2, pe ? "\x32\x50" : "\xf3\x00");  // RISC-V
    // Cut inside the loaded part (past the headers, in the first of what it
    // loads in every build), not in debug information past it, with which
    // a module loads and runs.
    constexpr std::size_t kCut = 8192;
    for (const auto& [spoilt, reason] : {std::pair{original.substr(0, kCut), "file is truncated"},
                                         std::pair{otherMachine, "built for "}}) {
        std::ofstream(copy, std::ios::binary | std::ios::trunc) << spoilt;
        std::string error;
        EXPECT_FALSE(hostkit::SharedLibrary::open(copy.string(), error));
        EXPECT_NE(error.find(reason), std::string::npos) << error;
    }
    std::error_code removeError;
    EXPECT_TRUE(fs::remove(copy, removeError)) << removeError.message();
}

}  // namespace
