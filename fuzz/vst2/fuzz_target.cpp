// libFuzzer target: the built plug-in, loaded as a host loads it, driven
// through its entry and AEffect record by request sequences decoded from the
// fuzz input. Up to three instances live at once; each input ends with all of
// them closed, so the leak check sees everything the plug-in obtained.
//
// Input: a sequence of operations, each one byte (operation and instance)
// followed by its arguments; see fuzz_operations.h.
#include <memory>
#include <string>

#include "fuzz_operations.h"
#include "operation_loop.h"
#include "plugin_under_fuzz.h"
#include "shared_library.h"

namespace {

std::unique_ptr<hostkit::SharedLibrary> library;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Loaded before fuzzing starts, so its coverage counters are registered.
    const std::string path = fuzzing::pluginPath("TONNERELL3_PLUGIN", TONNERELL3_FUZZ_PLUGIN);
    std::string error;
    library = hostkit::SharedLibrary::open(path, error);
    if (!library || library->address("VSTPluginMain") == nullptr || library->address("main") == nullptr)
        fuzzing::cannotLoad("plug-in", path, error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace fuzzing::vst2_target;
    fuzzing::ByteReader in(data, size);
    PluginUnderFuzz instances[kInstances] = {PluginUnderFuzz(*library), PluginUnderFuzz(*library),
                                             PluginUnderFuzz(*library)};
    HostRecord::unexpectedCalls = 0;
    fuzzing::runOperations<OperationCode>(in, instances, kMaxOperations);
    return 0;
}
