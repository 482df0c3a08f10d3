// The objects the tool hands to a VST3 plug-in, made from the host kit's:
// its host context, named after the tool, and memory streams for the
// component's state that hold no more than the largest chunk the tool takes.
#pragma once

#include <string>
#include <vector>

#include "host_context.h"
#include "memory_stream.h"

namespace render {

// A String128 of the plug-in's as text: its ASCII characters, '?' for the rest.
std::string asciiText(const vst3::String128 text);

// The host context given to initialize: the tool's name; it creates no objects.
hostkit::HostApplication toolHostContext();

// A stream for getState and setState over bytes (none: an empty one to be
// written); a write that would take it past kLargestChunk bytes is refused
// and marks it overflowed.
hostkit::MemoryStream stateStream(std::vector<unsigned char> bytes = {});

}  // namespace render
