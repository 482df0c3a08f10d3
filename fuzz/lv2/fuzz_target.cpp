// libFuzzer target of the LV2 build: the plug-in's shared object, loaded as
// an LV2 host loads it (dlopen, then lv2_descriptor, through the host kit's loader), driven through its
// descriptor by call sequences decoded from the fuzz input. Up to three
// instances live at once; each input ends with all of them cleaned up.
//
// Input: a sequence of operations, each one byte (operation and instance)
// followed by its arguments; see fuzz_operations.h.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz_check.h"
#include "fuzz_operations.h"
#include "plugin_under_fuzz.h"
#include "shared_library.h"

namespace {

std::unique_ptr<hostkit::SharedLibrary> library;
const LV2_Descriptor* descriptor = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Loaded before fuzzing starts, so its coverage counters are registered.
    const char* fromEnvironment = std::getenv("TONNERELL3_LV2_PLUGIN");
    const std::string path = fromEnvironment != nullptr ? fromEnvironment : TONNERELL3_FUZZ_LV2_PLUGIN;
    std::string error;
    library = hostkit::SharedLibrary::open(path, error);
    const auto entry = library ? library->symbol<LV2_Descriptor_Function>("lv2_descriptor") : nullptr;
    if (entry == nullptr) {
        std::fprintf(stderr, "cannot load the LV2 plug-in '%s': %s\n", path.c_str(),
                     library ? "no lv2_descriptor" : error.c_str());
        std::abort();
    }
    descriptor = entry(0);
    FUZZ_CHECK(descriptor != nullptr && std::strcmp(descriptor->URI, "urn:mossglider:tonnerell3") == 0,
               "lv2_descriptor(0) is not Tonnerell3");
    for (std::uint32_t index : {1u, 2u, 0x80000000u, 0xFFFFFFFFu})
        FUZZ_CHECK(entry(index) == nullptr, "lv2_descriptor(%u) is not null", index);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace fuzzing;
    using namespace fuzzing::lv2ops;
    ByteReader in(data, size);
    Lv2UnderFuzz instances[kInstances] = {Lv2UnderFuzz(*descriptor), Lv2UnderFuzz(*descriptor),
                                          Lv2UnderFuzz(*descriptor)};
    for (int step = 0; step < kMaxOperations && !in.empty(); ++step) {
        const Operation operation = decode(in.byte());
        Lv2UnderFuzz& instance = instances[operation.instance];
        if (operation.kind == kInstantiate || !instance.alive()) {
            instance.instantiate(in);
            if (operation.kind == kInstantiate) continue;
        }
        switch (operation.kind) {
            case kActivate:
                instance.activate();
                break;
            case kDeactivate:
                instance.deactivate();
                break;
            case kConnectControl:
                instance.connectControl(in);
                break;
            case kSetControl:
                instance.setControl(in);
                break;
            case kRun:
                instance.run(in);
                break;
            case kRecover:
                instance.recover(in);
                break;
            case kCleanup:
                instance.cleanup();
                break;
            case kExtensionData:
                instance.extensionData(in);
                break;
            default:
                break;
        }
    }
    return 0;
}
