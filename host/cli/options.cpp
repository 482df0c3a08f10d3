/*
 * Turns the command line into an Options value, or throws UsageError with a message naming what is
 * wrong. parseOptions lets CLI11 gather plain words into a Collected, convertWords turns those
 * words into numbers and layouts, and decideMode picks the one thing the tool is to do and refuses
 * options that do not go with it. The steps depend on that order: the mode checks read converted
 * values, and the pairing of settings and the preset checks need the mode. Collected derives from
 * Options, so the helpers write straight into the result, and the leftover words are dropped on
 * return.
 */
#include "cli/options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "audio/output_format.h"
#include "cli/errors.h"
#include "cli/option_table.h"
#include "plugins/effect_presets.h"

namespace render {
namespace {

// A number as settings and --param values are read: "+0.5" as well as ".5",
// and a number too small for a float (1e-46) is 0. Nothing when text is no
// number; *tooLarge is set when it is one beyond the float's reach.
std::optional<float> parseNumber(const std::string& text, bool* tooLarge) {
    *tooLarge = false;
    float value = 0.0f;
    // std::from_chars accepts no leading plus, so one is stepped over. It stays in place before a
    // minus, so that "+-1" is refused rather than read as -1.
    const std::size_t sign = text.size() > 1 && text[0] == '+' && text[1] != '-' ? 1 : 0;
    const char* begin = text.data() + sign;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(begin, end, value);
    // Stopping before the end means trailing characters, as in "0.5x". An out-of-range number
    // passes this test because from_chars still consumes it whole, and it is sorted out below.
    if (stop != end || text.empty() || (error != std::errc() && error != std::errc::result_out_of_range))
        return std::nullopt;
    // Out of range is either side of the float's reach: only an overflow is too large.
    if (error == std::errc::result_out_of_range) {
        // from_chars reports 1e-46 and 1e39 with the same error, so the text is read again as a
        // double, whose size tells the two apart: the first is below 1 and becomes 0, the second
        // is too large.
        if (std::abs(std::strtod(begin, nullptr)) < 1.0) return 0.0f;
        *tooLarge = true;
        return std::nullopt;
    }
    return value;
}

// A tone setting: a number from 0 to 1, as a host sends it.
float parseSetting(const std::string& option, const std::string& text) {
    bool tooLarge = false;
    const std::optional<float> value = parseNumber(text, &tooLarge);
    if (!value && !tooLarge) throw UsageError(option + " '" + text + "': expected a number from 0 to 1, e.g. 0.75");
    // Written as a negated range so that "nan", which from_chars reads as a number, fails as well:
    // each comparison with it is false.
    if (!value || !(*value >= 0.0f && *value <= 1.0f))
        throw UsageError(option + " '" + text + "': out of range: settings go from 0 to 1");
    return *value;
}

// "once", "2 times", ...
std::string times(std::size_t count) { return count == 1 ? "once" : std::to_string(count) + " times"; }

// Takes the whole text or nothing: an empty word, a leading plus or space, trailing characters and
// a number too big for a long are refused with the same message as one outside lowest to highest.
// Both bounds are allowed values.
long parseInteger(const std::string& option, const std::string& text, long lowest, long highest) {
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < lowest || value > highest) {
        throw UsageError(option + " '" + text + "': expected a whole number from " + std::to_string(lowest) + " to " +
                         std::to_string(highest));
    }
    return value;
}

// Standard output is a pipe that cannot be sought back to a header.
void checkStandardOutput(const Options& o) {
    // Reads the planned container, so the output format has to be set before this is called.
    if (o.outputPath != "-" || streamsToPipe(o.outputFormat.container)) return;
    throw UsageError("OUTPUT '-' (standard output): give --format with a container that streams: " +
                     streamingContainerNames() + " (e.g. --format flac:pcm24)");
}

// --response writes SVG only: a name asking for another kind of picture
// would get an SVG under its name.
void refuseOtherPictureNames(const std::string& responsePath) {
    // Only the last suffix counts, compared in lower case, so "plot.PNG" is refused. A name with
    // no extension, or with one not listed, goes through.
    std::string extension = std::filesystem::path(responsePath).extension().string();
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char of a non-ASCII name can have.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static const char* const kOtherPictures[] = {".png", ".jpg", ".jpeg", ".gif", ".bmp", ".webp",
                                                 ".tif", ".tiff", ".pdf", ".eps", ".ps"};
    for (const char* other : kOtherPictures) {
        if (extension == other) {
            throw UsageError("--response '" + responsePath +
                             "': the plot is written as SVG only: name a .svg file (rsvg-convert makes a " +
                             extension.substr(1) + " of it)");
        }
    }
}

std::string curves(std::size_t count) { return std::to_string(count) + (count == 1 ? " curve" : " curves"); }

// What the parser collects before deciding the mode: the words as CLI11
// hands them over, and what they convert into.
struct Collected : OptionWords {
    std::array<std::vector<float>, kSettings.size()> values;  // one list per setting
    // These two record that the option was given, which the converted number alone cannot show
    // once a default may stand in its place; decideMode needs it to refuse the option in other
    // modes.
    bool rateGiven = false;
    bool jobsGiven = false;
};

// Batches: with --output-dir every positional word is an INPUT, written
// under its own name into the folder.
void decideBatch(Collected& c) {
    // A view of the same object through its base: what is written to o is part of the result
    // parseOptions returns.
    Options& o = c;
    if (c.positional.empty()) throw UsageError("--output-dir needs at least one INPUT file after the options");
    if (c.list || !o.responsePath.empty() || !o.demoFolder.empty())
        throw UsageError("choose one of: INPUT OUTPUT, --output-dir DIR INPUT..., --list, --response, --demo");
    for (const std::string& input : c.positional) {
        if (input == "-")
            throw UsageError("INPUT '-': a batch reads no standard input; name a file (./- for one called '-')");
    }
    // The names move out of positional, so decideMode does not take them for INPUT and OUTPUT. The
    // --format text is handed on as written, since there is no single OUTPUT name to plan it with.
    o.batchInputs = c.positional;
    o.formatOption = c.format;
    c.positional.clear();
}

// The settings of each curve: a list with one value applies to every curve,
// longer lists pair up by position.
std::vector<EffectSettings> pairSettings(const Collected& c, bool overlay) {
    // The longest list sets the number of curves, and with no settings at all there is still one.
    // Two --treble values 0.2 and 0.8 with one --bass 0.3 make two curves, (0.2, 0.3) and (0.8,
    // 0.3). Three --treble values with two --bass values are refused, as the second list neither
    // covers each curve nor applies to all.
    std::size_t count = 1;
    for (const std::vector<float>& values : c.values) count = std::max(count, values.size());
    for (std::size_t k = 0; k < kSettings.size(); ++k) {
        const std::string option(kSettings[k].flag);
        const std::size_t given = c.values[k].size();
        if (given <= 1) continue;
        if (!overlay) throw UsageError(option + " given more than once (only --response overlays settings)");
        if (given != count) {
            throw UsageError(option + " given " + times(given) + " for " + curves(count) +
                             ": give it once or once per curve");
        }
    }
    std::vector<EffectSettings> settings(count);
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t k = 0; k < kSettings.size(); ++k) {
            const std::vector<float>& values = c.values[k];
            // A setting that was not given keeps the default of EffectSettings. Indexing by i is
            // within bounds because a list longer than one was checked above to have exactly count
            // values.
            if (!values.empty()) settings[i].*kSettings[k].value = values.size() == 1 ? values[0] : values[i];
        }
    }
    return settings;
}

// Presets and any parameter: --load-preset, --save-preset, --preset, --param.
ParameterAssignment parseAssignment(const std::string& word) {
    // Split at the last '=', so a parameter name may contain one itself: "A=B=0.5" sets "A=B" to
    // 0.5. The test below refuses an empty name and an empty value.
    const std::size_t equals = word.rfind('=');
    if (equals == std::string::npos || equals == 0 || equals + 1 == word.size())
        throw UsageError("--param '" + word + "': expected NAME=VALUE, e.g. Treble=0.75 or 1=0.75");
    const std::string name = word.substr(0, equals);
    const std::string number = word.substr(equals + 1);
    bool tooLarge = false;
    const std::optional<float> value = parseNumber(number, &tooLarge);
    if (tooLarge) throw UsageError("--param '" + word + "': out of range: beyond what a parameter value holds");
    // from_chars also reads "inf" and "nan", which are no use as parameter values.
    if (!value || !std::isfinite(*value))
        throw UsageError("--param '" + word + "': expected a finite number after '='");
    // The number's text goes along with the float, so the digits as typed are not lost to
    // rounding.
    return {name, *value, number};
}

// Needs the mode decided and runs before the settings are paired. Parameters are appended in the
// order given.
void checkPresetOptions(Collected& c) {
    Options& o = c;
    // Counts the sources of a starting state, of which at most one may be named.
    const int states = int(!o.loadChunkPath.empty()) + int(!o.loadPresetPath.empty()) + int(!o.presetName.empty());
    if (states > 1) throw UsageError("give one of --load-chunk, --load-preset and --preset: each sets the whole state");
    if (o.mode == Mode::Demo && (states > 0 || !c.parameterWords.empty()))
        throw UsageError("--demo renders its own settings: leave out --load-preset, --preset and --param");
    if (!o.savePresetPath.empty() && o.mode != Mode::Render && o.mode != Mode::SaveChunkOnly)
        throw UsageError("--save-preset applies only to rendering INPUT OUTPUT or on its own");
    for (const std::string& path : {o.loadPresetPath, o.savePresetPath}) {
        if (!path.empty() && !isPresetFileName(path))
            throw UsageError("'" + path + "': not a preset file name: name a .fxp, .fxb or .vstpreset file");
    }
    for (const std::string& word : c.parameterWords) o.parameters.push_back(parseAssignment(word));
}

void decideMode(Collected& c) {
    Options& o = c;
    // --help comes before --version, and both return before the checks on how options combine.
    // Words that do not convert have been refused by then, as convertWords runs first.
    if (c.help) {
        o.mode = Mode::Help;
        return;
    }
    if (c.version) {
        o.mode = Mode::Version;
        return;
    }
    // Has to come before the count below, because it empties positional; a batch therefore counts
    // as no mode there and is recognised by its inputs.
    if (!o.outputFolder.empty()) decideBatch(c);
    const int modes =
        int(c.list) + int(!o.responsePath.empty()) + int(!o.demoFolder.empty()) + int(!c.positional.empty());
    if (modes > 1) throw UsageError("choose one of: INPUT OUTPUT, --list, --response, --demo");
    // The order matters at the end: --save-chunk and --save-preset make a mode of their own only
    // when nothing else was asked for, so beside INPUT OUTPUT they remain an extra of the render.
    if (!o.batchInputs.empty())
        o.mode = Mode::Batch;
    else if (c.list)
        o.mode = Mode::List;
    else if (!o.responsePath.empty())
        o.mode = Mode::Response;
    else if (!o.demoFolder.empty())
        o.mode = Mode::Demo;
    else if (!c.positional.empty())
        o.mode = Mode::Render;
    else if (!o.saveChunkPath.empty() || !o.savePresetPath.empty())
        o.mode = Mode::SaveChunkOnly;
    else
        throw UsageError(
            "nothing to do: give INPUT OUTPUT, --list, --response, --demo, --save-chunk or --save-preset (see --help)");

    if (o.mode == Mode::Render) {
        if (c.positional.size() == 1) throw UsageError("missing OUTPUT file after INPUT '" + c.positional[0] + "'");
        if (c.positional.size() > 2) throw UsageError("unexpected argument '" + c.positional[2] + "'");
        o.inputPath = c.positional[0];
        o.outputPath = c.positional[1];
        // Before any work: an empty name would fail only once all is rendered.
        if (o.inputPath.empty()) throw UsageError("INPUT is empty: name a file, or '-' for standard input");
        if (o.outputPath.empty()) throw UsageError("OUTPUT is empty: name a file, or '-' for standard output");
        // Planned from the --format text and the OUTPUT name together, so it follows the checks
        // for a missing or empty name, and the check for standard output follows it.
        o.outputFormat = planOutputFormat(c.format, o.outputPath);
        checkStandardOutput(o);
    }
    // Refuses an option outside the modes it belongs to; the last argument completes the sentence
    // "applies only to ...".
    const auto onlyWith = [](bool given, bool allowed, const char* option, const char* with) {
        if (given && !allowed) throw UsageError(std::string(option) + " applies only to " + with);
    };
    const bool render = o.mode == Mode::Render;
    const bool batch = o.mode == Mode::Batch;
    onlyWith(!c.format.empty(), render || batch, "--format", "rendering INPUT OUTPUT or --output-dir");
    onlyWith(!c.rawInput.empty(), render || batch, "--raw-input", "rendering INPUT OUTPUT or --output-dir");
    // Help and version have returned already, so the listing is the one mode here that writes no
    // files.
    onlyWith(o.overwrite, o.mode != Mode::List, "--overwrite", "commands that write files");
    onlyWith(o.noClobber, o.mode != Mode::List, "--no-clobber", "commands that write files");
    if (o.overwrite && o.noClobber) throw UsageError("give one of --overwrite and --no-clobber");
    onlyWith(c.jobsGiven, batch, "--jobs", "--output-dir");
    onlyWith(o.json, o.mode == Mode::List || o.mode == Mode::Response, "--json", "--list and --response");
    onlyWith(!o.saveChunkPath.empty(), render || o.mode == Mode::SaveChunkOnly, "--save-chunk",
             "rendering INPUT OUTPUT or on its own");
    onlyWith(!o.csvPath.empty(), o.mode == Mode::Response, "--csv", "--response");
    if (o.mode == Mode::Response) refuseOtherPictureNames(o.responsePath);
    onlyWith(c.rateGiven, o.mode == Mode::Response, "--rate", "--response (files bring their own rate)");
    const bool settingsGiven =
        !o.loadChunkPath.empty() ||
        std::any_of(c.values.begin(), c.values.end(), [](const auto& values) { return !values.empty(); });
    if (settingsGiven && o.mode == Mode::Demo)
        throw UsageError("--demo renders its own settings: leave out " + settingFlags() + " and --load-chunk");
    checkPresetOptions(c);
    // Overlaying is allowed for --response alone, so in the other modes the result holds exactly
    // one element.
    o.settings = pairSettings(c, o.mode == Mode::Response);
    onlyWith(!o.labels.empty(), o.mode == Mode::Response, "--label", "--response");
    // Compared with the paired settings, so it has to follow them: three labels for two --treble
    // values give "--label given 3 times for 2 curves". No labels at all is fine.
    if (!o.labels.empty() && o.labels.size() != o.settings.size()) {
        throw UsageError("--label given " + times(o.labels.size()) + " for " +
                         curves(o.settings.size()) + ": give one per curve");
    }
}

// The most rate --raw-input takes: rates up to 100 MHz render.
constexpr long kHighestRawRate = 100000000;

// --raw-input E:HZ:CH, e.g. pcm16:44100:2.
RawInputLayout parseRawInput(const std::string& text) {
    const std::string option = "--raw-input";
    const std::size_t first = text.find(':');
    // When there is no first colon the search stops here: adding 1 to npos would wrap to 0 and
    // start again from the beginning. In "pcm16:44100:2" the colons are at 5 and 11, so the rate
    // is the 5 characters from 6.
    const std::size_t second = first == std::string::npos ? first : text.find(':', first + 1);
    if (second == std::string::npos || text.find(':', second + 1) != std::string::npos)
        throw UsageError(option + " '" + text + "': expected ENCODING:RATE:CHANNELS, e.g. pcm16:44100:2");
    RawInputLayout raw;
    raw.encoding = rawEncodingNamed(text.substr(0, first));
    // An encoding of 0 means the name was not recognised.
    if (raw.encoding == 0) {
        throw UsageError(option + " '" + text + "': a raw file holds pcm8, pcm16, pcm24, pcm32, float, double, ulaw "
                                                "or alaw samples");
    }
    raw.sampleRate = static_cast<int>(
        parseInteger(option + " rate", text.substr(first + 1, second - first - 1), 1, kHighestRawRate));
    raw.channels = static_cast<int>(parseInteger(option + " channels", text.substr(second + 1), 1, 2));
    return raw;
}

Precision parsePrecision(const std::string& text) {
    if (text == "32") return Precision::Single;
    if (text == "64") return Precision::Double;
    throw UsageError("--precision '" + text + "': expected 32 or 64");
}

// The words CLI11 hands over, checked and converted here so that every
// message names the option and what it takes.
void convertWords(Collected& c, const CLI::App& app) {
    Options& o = c;
    for (std::size_t k = 0; k < kSettings.size(); ++k) {
        // Values keep the order of the command line, which pairSettings uses to match them to
        // curves.
        for (const std::string& value : c.settingWords[k])
            c.values[k].push_back(parseSetting(std::string(kSettings[k].flag), value));
    }
    // An empty word leaves the field of Options as it was, here and for the options below.
    if (!c.blockSize.empty())
        o.blockSize = static_cast<int>(parseInteger("--block-size", c.blockSize, 1, kLargestBlock));
    if (!c.precision.empty()) o.precision = parsePrecision(c.precision);
    if (!c.rawInput.empty()) o.rawInput = parseRawInput(c.rawInput);
    if (!c.rate.empty()) {
        o.responseSampleRate = static_cast<double>(parseInteger("--rate", c.rate, 8000, 768000));
        c.rateGiven = true;
    }
    if (!c.jobs.empty()) {
        o.jobs = static_cast<int>(parseInteger("--jobs", c.jobs, 1, kMostJobs));
        c.jobsGiven = true;
    }
    // Runs after the conversions, so a word that does not convert is reported ahead of a repeated
    // option.
    refuseValues(app, c);
}

}  // namespace

Options parseOptions(int argc, const char* const* argv) {
    // Declared before app, which holds references to its fields, and so destroyed after it.
    Collected c;
    CLI::App app{"", kToolName};
    // CLI11 brings a --help flag of its own. It has to go before registerOptions adds the table's,
    // or the two names would clash.
    app.set_help_flag();  // the tool's own --help text
    app.allow_extras();   // reported below in the tool's words
    registerOptions(app, c);
    app.add_option("files", c.positional);
    // CLI11 reads "--name=" as "--name" and takes the next word for its value.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Words after "--" are file names, even when they look like options.
        if (arg == "--") break;
        // "--csv=" becomes "--csv needs a value". The length test lets "--=" through, as it has no
        // name to report.
        if (arg.size() > 3 && arg.substr(0, 2) == "--" && arg.back() == '=')
            throw UsageError(std::string(arg.substr(0, arg.size() - 1)) + " needs a value");
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ArgumentMismatch& error) {
        // "--plugin: 1 required TEXT missing": an option at the end without its value.
        const std::string text = error.what();
        // ArgumentMismatch derives from ParseError, so its handler must stand first. The text
        // before the colon is the option's name, which gives "--plugin needs a value".
        if (text.find(" missing") != std::string::npos && text.find(':') != std::string::npos)
            throw UsageError(text.substr(0, text.find(':')) + " needs a value");
        throw UsageError(text + " (see --help)");
    } catch (const CLI::ParseError& error) {
        throw UsageError(std::string(error.what()) + " (see --help)");
    }
    for (const std::string& extra : app.remaining()) {
        if (extra == "--") continue;
        // A lone '-' is kept, since it stands for standard input or output; a longer word starting
        // with a dash is taken for a mistyped option.
        if (extra.size() > 1 && extra[0] == '-') throw UsageError("unknown option '" + extra + "' (see --help)");
        c.positional.push_back(extra);
    }
    convertWords(c, app);
    decideMode(c);
    // Copies just the Options part out of Collected.
    return static_cast<Options&>(c);
}

}  // namespace render
