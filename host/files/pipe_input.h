// Inputs that cannot be read twice: standard input ("-") and pipes. libsndfile
// reads some containers from a pipe (WAV) but loses sync on others (FLAC), so
// such an input is first copied into a temporary file that has no name: it
// disappears however the tool ends, SIGKILL included.
#pragma once

#include <string>

namespace render {

// Whether path is "-" (standard input) or names a pipe or socket: something
// that cannot be sought back to its start.
bool isPipeInput(const std::string& path);

// Copies the whole of path ("-": standard input) into a nameless temporary
// file in TMPDIR (else /tmp) and returns its descriptor, positioned at the
// start; the caller closes it. Main thread. Throws RuntimeError naming path,
// also when standard input is closed, or nothing comes through unless
// emptyIsInput (a raw input: no bytes are no frames, not a missing header).
int copyPipeInput(const std::string& path, bool emptyIsInput);

}  // namespace render
