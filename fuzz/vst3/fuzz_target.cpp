// libFuzzer target of the VST3 build: the module, loaded as a host loads it
// (ModuleEntry, GetPluginFactory), driven through its factory and interfaces
// by operation sequences decoded from the fuzz input. Up to two instances
// live at once; each input ends with all of them released, so the leak check
// sees everything the module obtained.
//
// Input: a sequence of operations, each one byte (operation and instance)
// followed by its arguments; see fuzz_operations.h.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz_operations.h"
#include "vst3_module.h"
#include "plugin_under_fuzz.h"

namespace {

std::unique_ptr<hostkit::Vst3Module> module;
vst3::IPluginFactory* factory = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Loaded before fuzzing starts, so its coverage counters are registered.
    const char* fromEnvironment = std::getenv("TONNERELL3_VST3_MODULE");
    const std::string path = fromEnvironment != nullptr ? fromEnvironment : TONNERELL3_FUZZ_VST3_MODULE;
    std::string error;
    module = hostkit::Vst3Module::open(path, error);
    if (module) factory = module->factory();
    if (factory == nullptr) {
        std::fprintf(stderr, "cannot load VST3 module '%s': %s\n", path.c_str(), error.c_str());
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace fuzzing;
    ByteReader in(data, size);
    Vst3UnderFuzz instances[kVst3Instances] = {Vst3UnderFuzz(*factory), Vst3UnderFuzz(*factory)};
    for (int step = 0; step < kVst3MaxOperations && !in.empty(); ++step) {
        const Vst3Operation operation = decodeVst3Operation(in.byte());
        Vst3UnderFuzz& instance = instances[operation.instance];
        if (operation.kind == kVst3Create || !instance.alive()) {
            instance.create(in);
            if (operation.kind == kVst3Create) continue;
        }
        switch (operation.kind) {
            case kVst3Query: instance.query(in); break;
            case kVst3SetParameter: instance.setParameter(in); break;
            case kVst3ParameterText: instance.parameterText(in); break;
            case kVst3ParseText: instance.parseText(in); break;
            case kVst3SetState: instance.setState(in); break;
            case kVst3GetState: instance.getState(in); break;
            case kVst3Setup: instance.setup(in); break;
            case kVst3Activate: instance.activate(in); break;
            case kVst3Process: instance.process(in); break;
            case kVst3Buses: instance.buses(in); break;
            case kVst3Factory: instance.factoryCall(in); break;
            case kVst3ParameterInfo: instance.parameterInfo(in); break;
            case kVst3Release: instance.release(); continue;
            default: break;
        }
        instance.checkInvariants();
    }
    return 0;
}
