#include "audio/output_format.h"

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <string_view>
#include <vector>

#include "cli/errors.h"

namespace render {
namespace {

struct Encoding {
    std::string_view name;
    int subtype;
    int alternative;  // the same samples under another code (8-bit PCM is unsigned in WAV)
    bool clips;       // fixed point: nothing beyond full scale survives
};

constexpr std::array<Encoding, 17> kEncodings{{
    {"pcm8", SF_FORMAT_PCM_S8, SF_FORMAT_PCM_U8, true},
    {"pcm16", SF_FORMAT_PCM_16, 0, true},
    {"pcm24", SF_FORMAT_PCM_24, 0, true},
    {"pcm32", SF_FORMAT_PCM_32, 0, true},
    {"float", SF_FORMAT_FLOAT, 0, false},
    {"double", SF_FORMAT_DOUBLE, 0, false},
    {"ulaw", SF_FORMAT_ULAW, 0, true},
    {"alaw", SF_FORMAT_ALAW, 0, true},
    {"ima-adpcm", SF_FORMAT_IMA_ADPCM, 0, true},
    {"ms-adpcm", SF_FORMAT_MS_ADPCM, 0, true},
    {"vorbis", SF_FORMAT_VORBIS, 0, false},
    {"opus", SF_FORMAT_OPUS, 0, false},
    {"mp3", SF_FORMAT_MPEG_LAYER_III, 0, false},
    {"alac16", SF_FORMAT_ALAC_16, 0, true},
    {"alac20", SF_FORMAT_ALAC_20, 0, true},
    {"alac24", SF_FORMAT_ALAC_24, 0, true},
    {"alac32", SF_FORMAT_ALAC_32, 0, true},
}};

// A container's usual encoding when the input's is not kept: the first of
// these it holds. pcm24 first: a decoded lossy or ALAC input holds no more
// than that, and it is what the other tools write for such a file.
constexpr std::array<int, 6> kUsualEncodings{SF_FORMAT_PCM_24, SF_FORMAT_FLOAT,          SF_FORMAT_PCM_16,
                                             SF_FORMAT_VORBIS, SF_FORMAT_MPEG_LAYER_III, SF_FORMAT_PCM_S8};

// The input encodings an output keeps where its container holds them: plain
// PCM and floating point. A codec's (ALAC, the lossy ones, ulaw, ADPCM) is
// not carried over into another container.
bool keptFromInput(int subtype) {
    switch (subtype) {
        case SF_FORMAT_PCM_S8:
        case SF_FORMAT_PCM_U8:
        case SF_FORMAT_PCM_16:
        case SF_FORMAT_PCM_24:
        case SF_FORMAT_PCM_32:
        case SF_FORMAT_FLOAT:
        case SF_FORMAT_DOUBLE:
            return true;
        default:
            return false;
    }
}

struct Container {
    std::string name;  // file name extension, lower case
    int major;
    int usual;  // encoding the extension asks for (.opus: Opus), or 0
};

// Extensions in common use that libsndfile's list spells otherwise.
const Container kAliases[] = {
    {"aif", SF_FORMAT_AIFF, 0}, {"snd", SF_FORMAT_AU, 0},
    {"ogg", SF_FORMAT_OGG, 0},  {"opus", SF_FORMAT_OGG, SF_FORMAT_OPUS},
    {"mp3", SF_FORMAT_MPEG, 0},
};

constexpr int kCheckedRate = 48000;  // every codec offered takes it

bool holds(int major, int subtype, int sampleRate) {
    if (subtype == 0) return false;
    // libsndfile's check lets MP3 through in WAV too; it writes it only in MPEG files.
    if (subtype == SF_FORMAT_MPEG_LAYER_III && major != SF_FORMAT_MPEG) return false;
    // libsndfile's check lets Opus through at any rate; its encoder is stricter.
    if (subtype == SF_FORMAT_OPUS && sampleRate != 8000 && sampleRate != 12000 && sampleRate != 16000 &&
        sampleRate != 24000 && sampleRate != 48000)
        return false;
    SF_INFO info{};
    info.format = major | subtype;
    info.channels = 2;
    info.samplerate = sampleRate;
    return sf_format_check(&info) != 0;
}

// The code of encoding in major, or 0 when the container cannot hold it.
int subtypeIn(const Encoding& encoding, int major, int sampleRate) {
    if (holds(major, encoding.subtype, sampleRate)) return encoding.subtype;
    if (holds(major, encoding.alternative, sampleRate)) return encoding.alternative;
    return 0;
}

bool holdsStereo(int major) {
    return std::any_of(kEncodings.begin(), kEncodings.end(),
                       [major](const Encoding& e) { return subtypeIn(e, major, kCheckedRate) != 0; });
}

// libsndfile's containers by extension (the first of a name wins: wav is
// Microsoft's WAV), then the aliases; only those that hold stereo. A
// container's own name comes before its aliases.
const std::vector<Container>& containers() {
    static const std::vector<Container> list = [] {
        std::vector<Container> found;
        int count = 0;
        sf_command(nullptr, SFC_GET_FORMAT_MAJOR_COUNT, &count, sizeof count);
        const auto add = [&found](const Container& c) {
            const bool known =
                std::any_of(found.begin(), found.end(), [&c](const Container& f) { return f.name == c.name; });
            if (!known && holdsStereo(c.major)) found.push_back(c);
        };
        for (int i = 0; i < count; ++i) {
            SF_FORMAT_INFO info{};
            info.format = i;
            sf_command(nullptr, SFC_GET_FORMAT_MAJOR, &info, sizeof info);
            if (info.extension != nullptr && info.format != SF_FORMAT_SD2) add({info.extension, info.format, 0});
        }
        for (const Container& alias : kAliases) add(alias);
        return found;
    }();
    return list;
}

const Container* containerNamed(std::string_view name) {
    for (const Container& c : containers())
        if (c.name == name) return &c;
    return nullptr;
}

const Encoding* encodingNamed(std::string_view name) {
    for (const Encoding& e : kEncodings)
        if (e.name == name) return &e;
    return nullptr;
}

const Encoding* encodingOf(int subtype) {
    for (const Encoding& e : kEncodings)
        if (e.subtype == subtype || (e.alternative != 0 && e.alternative == subtype)) return &e;
    return nullptr;
}

std::string lowerCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string containerName(int major) {
    for (const Container& c : containers())
        if (c.major == major) return c.name;
    return "?";
}

std::string choices() { return "containers: " + containerNames() + "; encodings: " + encodingNames(); }

// Sound Designer II keeps its header in a resource fork, which libsndfile
// writes as a second file (._NAME) beside the first; written under a
// temporary name and renamed into place, the two would part. Not written.
constexpr const char* kSd2Name = "sd2";

[[noreturn]] void refuseSd2(const std::string& what) {
    throw UsageError(what + "sd2 files are not written: their resource fork is a second file, which would not"
                            " follow the renamed output; use aiff or caf");
}

}  // namespace

OutputFormatPlan planOutputFormat(const std::string& formatOption, const std::string& outputPath) {
    const std::string extension = std::filesystem::path(outputPath).extension().string();
    const std::string extensionName = extension.empty() ? std::string() : lowerCase(extension.substr(1));
    if (extensionName == kSd2Name) refuseSd2("OUTPUT '" + outputPath + "': ");
    const Container* byName = extensionName.empty() ? nullptr : containerNamed(extensionName);

    const Container* byOption = nullptr;
    const Encoding* encoding = nullptr;
    if (!formatOption.empty()) {
        const std::size_t colon = formatOption.find(':');
        const std::string containerText = colon == std::string::npos ? std::string() : formatOption.substr(0, colon);
        const std::string encodingText = colon == std::string::npos ? formatOption : formatOption.substr(colon + 1);
        const std::string quoted = "--format '" + formatOption + "': ";
        if (lowerCase(colon != std::string::npos ? containerText : formatOption) == kSd2Name) refuseSd2(quoted);
        if (colon != std::string::npos) {
            byOption = containerNamed(lowerCase(containerText));
            if (byOption == nullptr)
                throw UsageError(quoted + "unknown container '" + containerText + "' (" + choices() + ")");
        }
        encoding = encodingNamed(lowerCase(encodingText));
        // A container alone ("--format flac"), where no encoding has that name.
        if (encoding == nullptr && colon == std::string::npos) byOption = containerNamed(lowerCase(formatOption));
        if (encoding == nullptr && (colon != std::string::npos || byOption == nullptr))
            throw UsageError(quoted + "unknown encoding '" + encodingText + "' (" + choices() + ")");
    }
    if (byName == nullptr && !extensionName.empty() && byOption == nullptr) {
        throw UsageError("OUTPUT '" + outputPath + "': unknown file name extension '" + extension +
                         "': use the extension of a container or give one with --format (" + choices() + ")");
    }
    // The same container under two names (aif, aiff) agrees; ogg and opus, one
    // container but a codec of its own, do not.
    if (byName != nullptr && byOption != nullptr &&
        (byName->major != byOption->major || byName->usual != byOption->usual)) {
        throw UsageError("--format '" + formatOption + "' asks for the container " + byOption->name +
                         " but OUTPUT '" + outputPath + "' names the container " + byName->name +
                         " by its extension");
    }
    const Container* container = byName != nullptr ? byName : byOption;
    OutputFormatPlan plan;
    if (container != nullptr) {
        plan.container = container->major;
        plan.name = container->name;
        // An extension that names a codec (.opus) asks for it.
        plan.encoding = container->usual;
    }
    if (encoding != nullptr) {
        plan.encoding = encoding->subtype;
        if (container != nullptr && subtypeIn(*encoding, container->major, kCheckedRate) == 0) {
            throw UsageError("--format '" + formatOption + "': " + container->name + " cannot hold " +
                             std::string(encoding->name) + " samples in stereo");
        }
    }
    return plan;
}

int resolveOutputFormat(const OutputFormatPlan& plan, int inputFormat, int sampleRate, const std::string& outputPath) {
    const int major = plan.container != 0 ? plan.container : (inputFormat & SF_FORMAT_TYPEMASK);
    if (major == SF_FORMAT_SD2) refuseSd2("OUTPUT '" + outputPath + "' (the input's container): ");
    const std::string rate = " in stereo at " + std::to_string(sampleRate) + " Hz";
    if (plan.encoding != 0) {
        const Encoding& encoding = *encodingOf(plan.encoding);
        const int subtype = subtypeIn(encoding, major, sampleRate);
        if (subtype == 0) {
            const std::string name = plan.name.empty() ? containerName(major) : plan.name;
            throw UsageError(aboutFile(outputPath, name + " files cannot hold " + std::string(encoding.name) + rate));
        }
        return major | subtype;
    }
    std::vector<int> candidates;
    if (keptFromInput(inputFormat & SF_FORMAT_SUBMASK)) candidates.push_back(inputFormat & SF_FORMAT_SUBMASK);
    candidates.insert(candidates.end(), kUsualEncodings.begin(), kUsualEncodings.end());
    for (const int subtype : candidates) {
        const Encoding* encoding = encodingOf(subtype);
        if (encoding == nullptr) continue;
        if (const int held = subtypeIn(*encoding, major, sampleRate)) return major | held;
    }
    throw UsageError(aboutFile(outputPath, "this container cannot hold audio" + rate));
}

// libsndfile 1.2.0 writes these to a pipe; the others seek back to their header.
constexpr std::array<int, 3> kStreamingContainers{SF_FORMAT_AU, SF_FORMAT_FLAC, SF_FORMAT_RAW};

bool streamsToPipe(int format) {
    return std::find(kStreamingContainers.begin(), kStreamingContainers.end(), format & SF_FORMAT_TYPEMASK) !=
           kStreamingContainers.end();
}

std::string streamingContainerNames() {
    std::string names;
    for (const int major : kStreamingContainers) names.append(names.empty() ? "" : ", ").append(containerName(major));
    return names;
}

bool clipsAtFullScale(int format) {
    const Encoding* encoding = encodingOf(format & SF_FORMAT_SUBMASK);
    return encoding == nullptr || encoding->clips;
}

std::string formatName(int format) {
    const Encoding* encoding = encodingOf(format & SF_FORMAT_SUBMASK);
    return containerName(format & SF_FORMAT_TYPEMASK) + ":" + (encoding != nullptr ? std::string(encoding->name) : "?");
}

int rawEncodingNamed(const std::string& name) {
    const Encoding* encoding = encodingNamed(lowerCase(name));
    return encoding != nullptr && holds(SF_FORMAT_RAW, encoding->subtype, kCheckedRate) ? encoding->subtype : 0;
}

std::string containerNames() {
    std::vector<std::string> sorted;
    for (const Container& c : containers()) sorted.push_back(c.name);
    std::sort(sorted.begin(), sorted.end());
    std::string names;
    for (const std::string& name : sorted) names.append(names.empty() ? "" : " ").append(name);
    return names;
}

std::string encodingNames() {
    std::string names;
    for (const Encoding& e : kEncodings) names.append(names.empty() ? "" : " ").append(e.name);
    return names;
}

}  // namespace render
