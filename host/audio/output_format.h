// Output file formats as libsndfile format codes. The container follows the
// output's file name extension; the encoding is the --format one, else the
// input's PCM or float one where the container holds it, else the
// container's usual one.
#pragma once

#include <string>

namespace render {

// What the command line settles about the output's format before any file
// is opened: 0 in a field means "decide from the input file".
struct OutputFormatPlan {
    int container = 0;  // libsndfile major format
    int encoding = 0;   // libsndfile subtype
    std::string name;   // the container's name as given, for messages
};

// Checks --format (empty when not given: "CONTAINER:ENCODING", just
// "ENCODING", or just "CONTAINER" where no encoding has its name) against
// the output's name. The container comes from the extension of outputPath,
// or from --format when the name has none; the input's container is kept
// when neither gives one. Throws UsageError for
// an unknown container, encoding or extension, an encoding the container
// cannot hold in stereo, a --format container other than the extension's
// (naming both), and sd2, which is read but not written.
OutputFormatPlan planOutputFormat(const std::string& formatOption, const std::string& outputPath);

// The libsndfile format to write for an input of inputFormat at sampleRate:
// the plan's fields, with the input's container when it names none and the
// input's encoding when it is PCM or floating point and the container holds
// it (else the container's usual one: pcm24 where it holds that, Vorbis in
// Ogg, ...). Throws UsageError naming outputPath when the container cannot
// hold stereo at that rate (Opus at 44100 Hz), and when the input's
// container kept is sd2.
int resolveOutputFormat(const OutputFormatPlan& plan, int inputFormat, int sampleRate, const std::string& outputPath);

// Whether libsndfile can write a file of this format (its container
// counts) to a pipe or standard output, and those containers' names ("au,
// flac, raw") for messages.
bool streamsToPipe(int format);
std::string streamingContainerNames();

// Whether samples beyond full scale are clipped in this format (integer
// and other fixed-point encodings), not kept (float, double, and the lossy
// codecs, which code floating-point samples).
bool clipsAtFullScale(int format);

// "wav:float"-style name of a format, for messages.
std::string formatName(int format);

// The libsndfile code of the encoding of that name (pcm16, float, ...) that
// a headerless raw file can hold; 0 for any other name. Pure.
int rawEncodingNamed(const std::string& name);

// Every container name (extension) and encoding name accepted, space
// separated, for --help.
std::string containerNames();
std::string encodingNames();

}  // namespace render
