// libFuzzer target of the CLAP build: the module, loaded as a host loads it
// (clap_entry, init, the plug-in factory), driven through the CLAP ABI by
// operation sequences decoded from the fuzz input. Up to two instances live
// at once; each input ends with all of them destroyed, so the leak check
// sees everything the module obtained.
//
// Input: a sequence of operations, each one byte (operation and instance)
// followed by its arguments; see fuzz_operations.h.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz_operations.h"
#include "clap_module.h"
#include "plugin_under_fuzz.h"

namespace {

std::unique_ptr<hostkit::ClapModule> module;
const clap_plugin_factory_t* factory = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Loaded before fuzzing starts, so its coverage counters are registered.
    const char* fromEnvironment = std::getenv("TONNERELL3_CLAP_MODULE");
    const std::string path = fromEnvironment != nullptr ? fromEnvironment : TONNERELL3_FUZZ_CLAP_MODULE;
    std::string error;
    module = hostkit::ClapModule::open(path, error);
    if (module) factory = module->factory();
    if (factory == nullptr) {
        std::fprintf(stderr, "cannot load CLAP module '%s': %s\n", path.c_str(), error.c_str());
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace fuzzing;
    ByteReader in(data, size);
    ClapUnderFuzz instances[kClapInstances] = {ClapUnderFuzz(*factory), ClapUnderFuzz(*factory)};
    for (int step = 0; step < kClapMaxOperations && !in.empty(); ++step) {
        const ClapOperation operation = decodeClapOperation(in.byte());
        ClapUnderFuzz& instance = instances[operation.instance];
        if (operation.kind == kClapCreate || !instance.alive()) {
            instance.create(in);
            if (operation.kind == kClapCreate) continue;
        }
        switch (operation.kind) {
            case kClapLifecycle: instance.lifecycle(in); break;
            case kClapProcess: instance.process(in); break;
            case kClapFlush: instance.flush(in); break;
            case kClapParameterInfo: instance.parameterInfo(in); break;
            case kClapValueText: instance.valueText(in); break;
            case kClapTextValue: instance.textValue(in); break;
            case kClapLoadState: instance.loadState(in); break;
            case kClapSaveState: instance.saveState(in); break;
            case kClapPorts: instance.ports(in); break;
            case kClapExtension: instance.extension(in); break;
            case kClapDestroy: instance.destroy(); continue;
            default: break;
        }
        instance.checkInvariants();
    }
    return 0;
}
