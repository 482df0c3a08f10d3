// The saved state through the host's streams: exactly the 12-byte settings
// chunk, so that a VST 2.4 chunk or a VST3 state restores here and back.
#pragma once

#include <clap/stream.h>

#include "parameter_values.h"

namespace tonnerell3::shells::clap {

// Restores the values from a stream holding exactly one chunk, read in as
// many pieces as the stream hands over; each value is stored as saved
// settings (core::decodeChunk). A null, short, long or failing stream
// changes nothing and answers false. Main thread; allocates nothing.
bool readSettings(const clap_istream_t* stream, core::ParameterValues& values) noexcept;

// Writes the current values as one chunk, in as many pieces as the stream
// takes; false when it fails or takes nothing. Main thread; allocates
// nothing.
bool writeSettings(const clap_ostream_t* stream, const core::ParameterValues& values) noexcept;

}  // namespace tonnerell3::shells::clap
