// Output file formats as libsndfile format codes: the --format names and the
// default that follows from the input file.
#pragma once

#include <string>

namespace render {

// Parses "CONTAINER:ENCODING", e.g. "wav:float" or "flac:pcm24"; containers
// are libsndfile's own names (wav, aiff, flac, caf, w64, ...), encodings
// pcm8, pcm16, pcm24, pcm32, float, double. Throws UsageError listing the
// choices when the text names no writable stereo format.
int parseOutputFormat(const std::string& text);

// The format written when none is asked for: the input's own when it holds
// floating-point samples, 32-bit float WAV otherwise.
int defaultOutputFormat(int inputFormat);

}  // namespace render
