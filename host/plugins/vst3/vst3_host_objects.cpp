/*
 * Turns a plug-in's fixed-size text into ASCII strings, and builds the host context and
 * size-limited state streams handed to a plug-in.
 */
#include "plugins/vst3/vst3_host_objects.h"

#include "cli/errors.h"
#include "plugins/effect.h"

namespace render {

std::string asciiText(const vst3::String128 text) {
    std::string out;
    // The count bounds the scan too, as a full array has no closing zero.
    for (int i = 0; i < 128 && text[i] != 0; ++i) out += text[i] < 0x80 ? static_cast<char>(text[i]) : '?';
    return out;
}

hostkit::HostApplication toolHostContext() { return hostkit::HostApplication(kToolName); }

hostkit::MemoryStream stateStream(std::vector<unsigned char> bytes) {
    hostkit::MemoryStream stream(std::move(bytes));
    stream.capacity = kLargestChunk;
    return stream;
}

}  // namespace render
