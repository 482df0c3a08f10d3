// libFuzzer target: the built plug-in, loaded as a host loads it, driven
// through its entry and AEffect record by request sequences decoded from the
// fuzz input. Up to three instances live at once; each input ends with all of
// them closed, so the leak check sees everything the plug-in obtained.
//
// Input: a sequence of operations, each one byte (operation and instance)
// followed by its arguments; see fuzz_operations.h.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "plugin_under_fuzz.h"
#include "fuzz_operations.h"

namespace {

std::unique_ptr<hostkit::SharedLibrary> library;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Loaded before fuzzing starts, so its coverage counters are registered.
    const char* fromEnvironment = std::getenv("TONNERELL3_PLUGIN");
    const std::string path = fromEnvironment != nullptr ? fromEnvironment : TONNERELL3_FUZZ_PLUGIN;
    std::string error;
    library = hostkit::SharedLibrary::open(path, error);
    if (!library || library->address("VSTPluginMain") == nullptr || library->address("main") == nullptr) {
        std::fprintf(stderr, "cannot load plug-in '%s': %s\n", path.c_str(), error.c_str());
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace fuzzing;
    ByteReader in(data, size);
    EffectUnderFuzz instances[kInstances] = {EffectUnderFuzz(*library), EffectUnderFuzz(*library),
                                             EffectUnderFuzz(*library)};
    HostRecord::unexpectedCalls = 0;
    for (int step = 0; step < kMaxOperations && !in.empty(); ++step) {
        const Operation operation = decodeOperation(in.byte());
        EffectUnderFuzz& instance = instances[operation.instance];
        if (operation.kind == kCreate || !instance.alive()) {
            instance.create(in);
            if (operation.kind == kCreate) continue;
            if (!instance.alive()) continue;
        }
        switch (operation.kind) {
            case kDispatch:
                instance.dispatch(in);
                break;
            case kSetParameter:
                instance.setParameter(in);
                break;
            case kGetParameter:
                instance.getParameter(in);
                break;
            case kSetSampleRate:
                instance.setSampleRate(in);
                break;
            case kProcess:
                instance.process(in);
                break;
            case kGetChunk:
                instance.getChunk(in);
                break;
            case kSetChunk:
                instance.setChunk(in);
                break;
            case kRecover:
                instance.recover(in);
                break;
            case kClose:
                instance.close();
                break;
            default:
                break;
        }
        instance.checkParameters();
    }
    return 0;
}
