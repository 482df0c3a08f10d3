// The saved state through the host's IBStream: the core's one settings chunk
// (core::readChunk, core::writeChunk) over IBStream's read and write.
#pragma once

#include "bstream.h"
#include "parameter_values.h"

namespace tonnerell3::vst3_shell {

// Restores the values from a stream holding exactly one chunk. A null
// stream answers kInvalidArgument; one core::readChunk refuses changes
// nothing and answers kResultFalse. Any thread; allocates nothing.
vst3::tresult readSettings(vst3::IBStream* stream, core::ParameterValues& values) noexcept;

// Writes the current values as one chunk: kInvalidArgument for a null
// stream, kResultFalse when core::writeChunk gives up. Any thread;
// allocates nothing.
vst3::tresult writeSettings(vst3::IBStream* stream, const core::ParameterValues& values) noexcept;

}  // namespace tonnerell3::vst3_shell
