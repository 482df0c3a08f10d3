// libFuzzer target of the LV2 build: the plug-in's shared object, loaded as
// an LV2 host loads it (dlopen, then lv2_descriptor, through the host kit's
// loader), driven through its descriptor by call sequences decoded from the
// fuzz input. Up to three instances live at once; each input ends with all
// of them cleaned up.
//
// Input: a sequence of operations, each one byte (operation and instance)
// followed by its arguments; see fuzz_operations.h.
#include <cstring>
#include <memory>
#include <string>

#include "fuzz_check.h"
#include "fuzz_operations.h"
#include "operation_loop.h"
#include "plugin_under_fuzz.h"
#include "shared_library.h"

namespace {

std::unique_ptr<hostkit::SharedLibrary> library;
const LV2_Descriptor* descriptor = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Loaded before fuzzing starts, so its coverage counters are registered.
    const std::string path = fuzzing::pluginPath("TONNERELL3_LV2_PLUGIN", TONNERELL3_FUZZ_PLUGIN);
    std::string error;
    library = hostkit::SharedLibrary::open(path, error);
    const auto entry = library ? library->symbol<LV2_Descriptor_Function>("lv2_descriptor") : nullptr;
    if (entry == nullptr) fuzzing::cannotLoad("the LV2 plug-in", path, library ? "no lv2_descriptor" : error);
    descriptor = entry(0);
    FUZZ_CHECK(descriptor != nullptr && std::strcmp(descriptor->URI, "urn:mossglider:tonnerell3") == 0,
               "lv2_descriptor(0) is not Tonnerell3");
    for (std::uint32_t index : {1u, 2u, 0x80000000u, 0xFFFFFFFFu})
        FUZZ_CHECK(entry(index) == nullptr, "lv2_descriptor(%u) is not null", index);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace fuzzing::lv2_target;
    fuzzing::ByteReader in(data, size);
    PluginUnderFuzz instances[kInstances] = {PluginUnderFuzz(*descriptor), PluginUnderFuzz(*descriptor),
                                             PluginUnderFuzz(*descriptor)};
    fuzzing::runOperations<OperationCode>(in, instances, kMaxOperations);
    return 0;
}
