// The saved state through the host's streams: the core's one settings chunk
// (core::readChunk, core::writeChunk) over clap_istream and clap_ostream.
#pragma once

#include <clap/stream.h>

#include "parameter_values.h"

namespace tonnerell3::clap_shell {

// Restores the values from a stream holding exactly one chunk; a null
// stream, or one core::readChunk refuses, changes nothing and answers
// false. Main thread; allocates nothing.
bool readSettings(const clap_istream_t* stream, core::ParameterValues& values) noexcept;

// Writes the current values as one chunk; false for a null stream or one
// core::writeChunk gives up on. Main thread; allocates nothing.
bool writeSettings(const clap_ostream_t* stream, const core::ParameterValues& values) noexcept;

}  // namespace tonnerell3::clap_shell
