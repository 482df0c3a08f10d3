// Loading and unloading the plug-in library the way a host does when it scans
// its plug-in folder: the library's load and unload notifications must let it
// go both ways, again and again.
#include <gtest/gtest.h>

#include <filesystem>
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

}  // namespace
