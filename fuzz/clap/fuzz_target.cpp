// libFuzzer target of the CLAP build: the module, loaded as a host loads it
// (clap_entry, init, the plug-in factory), driven through the CLAP ABI by
// operation sequences decoded from the fuzz input. Up to two instances live
// at once; each input ends with all of them destroyed, so the leak check
// sees everything the module obtained.
//
// Input: a sequence of operations, each one byte (operation and instance)
// followed by its arguments; see fuzz_operations.h.
#include <memory>
#include <string>

#include "clap_module.h"
#include "fuzz_operations.h"
#include "operation_loop.h"
#include "plugin_under_fuzz.h"

namespace {

std::unique_ptr<hostkit::ClapModule> module;
const clap_plugin_factory_t* factory = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Loaded before fuzzing starts, so its coverage counters are registered.
    const std::string path = fuzzing::pluginPath("TONNERELL3_CLAP_MODULE", TONNERELL3_FUZZ_PLUGIN);
    std::string error;
    module = hostkit::ClapModule::open(path, error);
    if (module) factory = module->factory();
    if (factory == nullptr) fuzzing::cannotLoad("CLAP module", path, error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace fuzzing::clap_target;
    fuzzing::ByteReader in(data, size);
    PluginUnderFuzz instances[kInstances] = {PluginUnderFuzz(*factory), PluginUnderFuzz(*factory)};
    fuzzing::runOperations<OperationCode>(in, instances, kMaxOperations);
    return 0;
}
