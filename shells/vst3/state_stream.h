// The saved state through the host's IBStream: exactly the 12-byte settings
// chunk, so that a VST 2.4 chunk restores here and back.
#pragma once

#include "bstream.h"
#include "parameter_values.h"

namespace tonnerell3::shells::vst3 {

// Restores the values from a stream holding exactly one chunk. A null,
// short, long or unreadable stream changes nothing and answers an error.
// Any thread; allocates nothing.
::vst3::tresult readSettings(::vst3::IBStream* stream, core::ParameterValues& values) noexcept;

// Writes the current values as one chunk; an error when the stream takes
// fewer bytes. Any thread; allocates nothing.
::vst3::tresult writeSettings(::vst3::IBStream* stream, const core::ParameterValues& values) noexcept;

}  // namespace tonnerell3::shells::vst3
