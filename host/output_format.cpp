/*
 * Translates CONTAINER:ENCODING text into a libsndfile format code, and picks a code when the user
 * names none. Containers are looked up in the library at run time and encodings in a fixed table,
 * and both paths ask sf_format_check whether the combination can be written in stereo.
 */
#include "output_format.h"

#include <sndfile.h>

#include <array>
#include <string_view>

#include "errors.h"

namespace render {
namespace {

struct Encoding {
    std::string_view name;
    int subtype;
};

constexpr std::array<Encoding, 6> kEncodings{{
    {"pcm8", SF_FORMAT_PCM_S8},
    {"pcm16", SF_FORMAT_PCM_16},
    {"pcm24", SF_FORMAT_PCM_24},
    {"pcm32", SF_FORMAT_PCM_32},
    {"float", SF_FORMAT_FLOAT},
    {"double", SF_FORMAT_DOUBLE},
}};

// libsndfile's list of containers, by their file name extension.
int containerNamed(std::string_view name) {
    int count = 0;
    // The file handle is null because the query concerns the library and not an open file.
    sf_command(nullptr, SFC_GET_FORMAT_MAJOR_COUNT, &count, sizeof count);
    for (int i = 0; i < count; ++i) {
        SF_FORMAT_INFO info{};
        // The field works both ways: it carries the list index in, and the library replaces it
        // with the container's code.
        info.format = i;
        sf_command(nullptr, SFC_GET_FORMAT_MAJOR, &info, sizeof info);
        if (info.extension != nullptr && name == info.extension) return info.format;
    }
    // The library lists this container as "aiff", so the short spelling needs its own test. The 0
    // below means not found.
    if (name == "aif") return SF_FORMAT_AIFF;
    return 0;
}

std::string choices() {
    std::string text = "containers: wav, aiff, flac, caf, w64, rf64, au, ...; encodings:";
    for (const Encoding& encoding : kEncodings) text.append(" ").append(encoding.name);
    return text;
}

bool writableStereo(int format) {
    SF_INFO info{};
    info.format = format;
    info.channels = 2;
    // The check also looks at channels and rate, so plausible values must be filled in.
    info.samplerate = 44100;
    return sf_format_check(&info) != 0;
}

}  // namespace

int parseOutputFormat(const std::string& text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos)
        throw UsageError("--format '" + text + "': expected CONTAINER:ENCODING, e.g. wav:float (" + choices() + ")");
    const std::string_view containerText = std::string_view(text).substr(0, colon);
    const std::string_view encodingText = std::string_view(text).substr(colon + 1);
    const int major = containerNamed(containerText);
    if (major == 0) throw UsageError("--format '" + text + "': unknown container (" + choices() + ")");
    for (const Encoding& encoding : kEncodings) {
        if (encoding.name != encodingText) continue;
        // Container and encoding occupy separate bits: flac is 0x170000 and pcm24 is 3, which
        // gives 0x170003.
        const int format = major | encoding.subtype;
        if (!writableStereo(format))
            throw UsageError("--format '" + text + "': " + std::string(containerText) + " cannot hold " +
                             std::string(encodingText) + " samples");
        return format;
    }
    throw UsageError("--format '" + text + "': unknown encoding (" + choices() + ")");
}

int defaultOutputFormat(int inputFormat) {
    const int subtype = inputFormat & SF_FORMAT_SUBMASK;
    // Returns the input's code whole, including its byte order bits, unless libsndfile can read
    // that format but not write it.
    if ((subtype == SF_FORMAT_FLOAT || subtype == SF_FORMAT_DOUBLE) && writableStereo(inputFormat)) return inputFormat;
    return SF_FORMAT_WAV | SF_FORMAT_FLOAT;
}

}  // namespace render
