// libFuzzer target of the VST3 build: the module, loaded as a host loads it
// (ModuleEntry, GetPluginFactory), driven through its factory and interfaces
// by operation sequences decoded from the fuzz input. Up to two instances
// live at once; each input ends with all of them released, so the leak check
// sees everything the module obtained.
//
// Input: a sequence of operations, each one byte (operation and instance)
// followed by its arguments; see fuzz_operations.h.
#include <memory>
#include <string>

#include "fuzz_operations.h"
#include "operation_loop.h"
#include "plugin_under_fuzz.h"
#include "vst3_module.h"

namespace {

std::unique_ptr<hostkit::Vst3Module> module;
vst3::IPluginFactory* factory = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Loaded before fuzzing starts, so its coverage counters are registered.
    const std::string path = fuzzing::pluginPath("TONNERELL3_VST3_MODULE", TONNERELL3_FUZZ_PLUGIN);
    std::string error;
    module = hostkit::Vst3Module::open(path, error);
    if (module) factory = module->factory();
    if (factory == nullptr) fuzzing::cannotLoad("VST3 module", path, error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace fuzzing::vst3_target;
    fuzzing::ByteReader in(data, size);
    PluginUnderFuzz instances[kInstances] = {PluginUnderFuzz(*factory), PluginUnderFuzz(*factory)};
    fuzzing::runOperations<OperationCode>(in, instances, kMaxOperations);
    return 0;
}
