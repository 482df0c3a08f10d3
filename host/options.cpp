/*
 * Turns the command line into an Options value, or throws UsageError saying what is wrong with it.
 * parseOptions walks argv once, finds each option in a table and lets the table entry store the
 * value in a Collected. After the walk, decideMode picks the mode, checks that the options given
 * belong to it and pairs the settings into curves, so these checks do not depend on the order of
 * the arguments. Malformed numbers, formats and unknown options are thrown during the walk, and so
 * come before any complaint about the mode and even before --help takes effect.
 */
#include "options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "errors.h"
#include "output_format.h"

namespace render {
namespace {

// Upper limit of --block-size, 1048576 frames; it fits an int, which the cast in the option table
// relies on.
constexpr int kLargestBlock = 1 << 20;

// The whole text has to be a number: from_chars ignores the locale and skips no leading blanks, so
// "0,75" stops at the comma and is refused because end is not the end of the text. Values outside
// 0 to 1 are let through.
float parseValue(std::string_view option, std::string_view text) {
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also accepts "inf" and "nan" without an error, so the isfinite test is what keeps
    // them out of the settings.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        throw UsageError(std::string(option) + " '" + std::string(text) + "': expected a number, e.g. 0.75");
    return value;
}

// Both bounds are inclusive. "48000.0" is refused because parsing stops at the point, and a number
// too large for long is refused through the error code.
long parseInteger(std::string_view option, std::string_view text, long lowest, long highest) {
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < lowest || value > highest) {
        throw UsageError(std::string(option) + " '" + std::string(text) + "': expected a whole number from " +
                         std::to_string(lowest) + " to " + std::to_string(highest));
    }
    return value;
}

std::string curves(std::size_t count) { return std::to_string(count) + (count == 1 ? " curve" : " curves"); }

// What the parser collects before deciding the mode.
struct Collected {
    Options options;
    std::vector<std::string> positional;
    // One entry for each time the option was given, in command-line order; with several entries
    // the position is the curve's number.
    std::vector<float> input, treble, bass;
    bool list = false, help = false, version = false;
    // Kept apart from the rate itself because that has a default: --rate 44100 would otherwise
    // look the same as no --rate at all.
    bool rateGiven = false;
};

// The settings of each curve: a list with one value applies to every curve,
// longer lists pair up by position.
std::vector<EffectSettings> pairSettings(const Collected& c, bool overlay) {
    // The longest list sets the number of curves, and the 1 makes sure there is a curve even when
    // no setting was given. With --treble 0.2 --treble 0.8 --bass 0.5 the count is 2, and the
    // curves get treble 0.2 and 0.8, both with bass 0.5 and no input value.
    const std::size_t count = std::max({c.input.size(), c.treble.size(), c.bass.size(), std::size_t{1}});
    using Given = std::pair<const char*, const std::vector<float>*>;
    for (const auto& [option, values] :
         {Given{"--input", &c.input}, Given{"--treble", &c.treble}, Given{"--bass", &c.bass}}) {
        if (values->size() <= 1) continue;
        // Without overlay a repeated option ends here, so the result then has exactly one entry.
        if (!overlay)
            throw UsageError(std::string(option) + " given more than once (only --response overlays settings)");
        // Two --treble values beside three --bass values make count 3, and the treble list is
        // refused because nothing says which curve lacks a value.
        if (values->size() != count) {
            throw UsageError(std::string(option) + " given " + std::to_string(values->size()) + " times for " +
                             curves(count) + ": give it once or once per curve");
        }
    }
    // An option that was not given stays nullopt, distinct from any number. Indexing with i stays
    // in range because the loop above leaves lists of 0, 1 or count values.
    const auto pick = [](const std::vector<float>& values, std::size_t i) -> std::optional<float> {
        if (values.empty()) return std::nullopt;
        return values.size() == 1 ? values[0] : values[i];
    };
    std::vector<EffectSettings> settings;
    for (std::size_t i = 0; i < count; ++i) settings.push_back({pick(c.input, i), pick(c.treble, i), pick(c.bass, i)});
    return settings;
}

// Needs the complete Collected, since each check compares options that may stand anywhere on the
// line. Help wins over version, and both return before the checks, so --help --csv x.csv still
// shows the help.
void decideMode(Collected& c) {
    Options& o = c.options;
    if (c.help) {
        o.mode = Mode::Help;
        return;
    }
    if (c.version) {
        o.mode = Mode::Version;
        return;
    }
    // --save-chunk is left out of the count because it may accompany a rendering; the other four
    // exclude one another.
    const int modes =
        int(c.list) + int(!o.responsePath.empty()) + int(!o.demoFolder.empty()) + int(!c.positional.empty());
    if (modes > 1) throw UsageError("choose one of: INPUT OUTPUT, --list, --response, --demo");
    // At most one of the first four tests can hold here, so their order does not matter. The
    // --save-chunk test has to follow them: beside INPUT OUTPUT it is an extra of Mode::Render,
    // and it is a mode of its own just when nothing else was asked for.
    if (c.list)
        o.mode = Mode::List;
    else if (!o.responsePath.empty())
        o.mode = Mode::Response;
    else if (!o.demoFolder.empty())
        o.mode = Mode::Demo;
    else if (!c.positional.empty())
        o.mode = Mode::Render;
    else if (!o.saveChunkPath.empty())
        o.mode = Mode::SaveChunkOnly;
    else
        throw UsageError("nothing to do: give INPUT OUTPUT, --list, --response, --demo or --save-chunk (see --help)");

    // At least one positional argument exists in this mode, so the two size checks leave exactly
    // two, and the indexing below them is valid.
    if (o.mode == Mode::Render) {
        if (c.positional.size() == 1) throw UsageError("missing OUTPUT file after INPUT '" + c.positional[0] + "'");
        if (c.positional.size() > 2) throw UsageError("unexpected argument '" + c.positional[2] + "'");
        o.inputPath = c.positional[0];
        o.outputPath = c.positional[1];
    }
    // Rejects an option that the chosen mode would not use, so that the user hears of it instead
    // of having it silently ignored.
    const auto onlyWith = [](bool given, bool allowed, const char* option, const char* with) {
        if (given && !allowed) throw UsageError(std::string(option) + " applies only to " + with);
    };
    const bool render = o.mode == Mode::Render;
    onlyWith(o.outputFormat.has_value(), render, "--format", "rendering INPUT OUTPUT");
    onlyWith(o.overwrite, render, "--overwrite", "rendering INPUT OUTPUT");
    onlyWith(!o.saveChunkPath.empty(), render || o.mode == Mode::SaveChunkOnly, "--save-chunk",
             "rendering INPUT OUTPUT or on its own");
    onlyWith(!o.csvPath.empty(), o.mode == Mode::Response, "--csv", "--response");
    onlyWith(c.rateGiven, o.mode == Mode::Response, "--rate", "--response (files bring their own rate)");
    // --load-chunk counts as a setting too. The test comes before pairSettings, so --demo with a
    // repeated --treble gets this message and not the one about repeats.
    const bool settingsGiven = !c.input.empty() || !c.treble.empty() || !c.bass.empty() || !o.loadChunkPath.empty();
    if (settingsGiven && o.mode == Mode::Demo)
        throw UsageError("--demo renders its own settings: leave out --input, --treble, --bass and --load-chunk");
    // Has to come before the label check, which compares the number of labels with the number of
    // curves found here.
    o.settings = pairSettings(c, o.mode == Mode::Response);
    onlyWith(!o.labels.empty(), o.mode == Mode::Response, "--label", "--response");
    // Labels are not spread over the curves as single settings are: one --label for two curves is
    // refused, while no label at all is accepted.
    if (!o.labels.empty() && o.labels.size() != o.settings.size()) {
        throw UsageError("--label given " + std::to_string(o.labels.size()) + " times for " +
                         curves(o.settings.size()) + ": give one per curve");
    }
}

// One command-line option: its name, whether a value follows, and what it
// records. Flags get an empty value.
struct OptionSpec {
    std::string_view name;
    bool takesValue;
    // A plain function pointer, which lambdas without captures convert to, so the table can be
    // constexpr. The name is passed along so that shared parsers can put it in their messages.
    void (*record)(Collected& c, std::string_view name, std::string_view value);
};

Precision parsePrecision(std::string_view text) {
    if (text == "32") return Precision::Single;
    if (text == "64") return Precision::Double;
    throw UsageError("--precision '" + std::string(text) + "': expected 32 or 64");
}

// Entries that assign let the last use win, while --input, --treble, --bass and --label append,
// because their repeats describe further curves. An option that belongs to certain modes also
// needs its onlyWith check in decideMode.
constexpr OptionSpec kOptionSpecs[] = {
    {"--plugin", true, [](Collected& c, auto, auto value) { c.options.pluginPath = value; }},
    {"--input", true, [](Collected& c, auto name, auto value) { c.input.push_back(parseValue(name, value)); }},
    {"--treble", true, [](Collected& c, auto name, auto value) { c.treble.push_back(parseValue(name, value)); }},
    {"--bass", true, [](Collected& c, auto name, auto value) { c.bass.push_back(parseValue(name, value)); }},
    {"--load-chunk", true, [](Collected& c, auto, auto value) { c.options.loadChunkPath = value; }},
    {"--save-chunk", true, [](Collected& c, auto, auto value) { c.options.saveChunkPath = value; }},
    {"--block-size", true,
     [](Collected& c, auto name, auto value) {
         // The cast loses nothing, since parseInteger has already limited the value to 1 through
         // kLargestBlock.
         c.options.blockSize = static_cast<int>(parseInteger(name, value, 1, kLargestBlock));
     }},
    {"--precision", true, [](Collected& c, auto, auto value) { c.options.precision = parsePrecision(value); }},
    {"--format", true,
     [](Collected& c, auto, auto value) { c.options.outputFormat = parseOutputFormat(std::string(value)); }},
    {"--overwrite", false, [](Collected& c, auto, auto) { c.options.overwrite = true; }},
    {"--quiet", false, [](Collected& c, auto, auto) { c.options.quiet = true; }},
    {"-q", false, [](Collected& c, auto, auto) { c.options.quiet = true; }},
    {"--list", false, [](Collected& c, auto, auto) { c.list = true; }},
    {"--response", true, [](Collected& c, auto, auto value) { c.options.responsePath = value; }},
    {"--csv", true, [](Collected& c, auto, auto value) { c.options.csvPath = value; }},
    {"--label", true, [](Collected& c, auto, auto value) { c.options.labels.emplace_back(value); }},
    {"--rate", true,
     [](Collected& c, auto name, auto value) {
         c.options.responseSampleRate = static_cast<double>(parseInteger(name, value, 8000, 768000));
         c.rateGiven = true;
     }},
    {"--demo", true, [](Collected& c, auto, auto value) { c.options.demoFolder = value; }},
    {"--help", false, [](Collected& c, auto, auto) { c.help = true; }},
    {"-h", false, [](Collected& c, auto, auto) { c.help = true; }},
    {"--version", false, [](Collected& c, auto, auto) { c.version = true; }},
};

// Matches whole names, so abbreviations are unknown options. The reference stays valid because the
// table has static storage.
const OptionSpec& optionNamed(std::string_view name) {
    for (const OptionSpec& spec : kOptionSpecs)
        if (spec.name == name) return spec;
    throw UsageError("unknown option '" + std::string(name) + "' (see --help)");
}

}  // namespace

Options parseOptions(int argc, const char* const* argv, const std::string& defaultPlugin) {
    Collected c;
    c.options.pluginPath = defaultPlugin;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // A lone "-" and an empty argument are too short to be options and count as positional.
        // After "--" a file name may begin with a dash.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            c.positional.emplace_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // "--name value" or "--name=value".
        const std::size_t equals = arg.find('=');
        // Splits at the first equals sign, so --label=a=b gives the value "a=b". Without one,
        // equals is npos and substr returns the whole argument.
        const std::string_view name = arg.substr(0, equals);
        const OptionSpec& spec = optionNamed(name);
        std::string_view value;
        if (equals != std::string_view::npos) {
            if (!spec.takesValue) throw UsageError(std::string(name) + " takes no value");
            value = arg.substr(equals + 1);
        } else if (spec.takesValue && i + 1 < argc) {
            // Takes the next argument whatever it begins with, so --treble -0.5 reads a negative
            // number; advancing i keeps the loop from seeing it again.
            value = argv[++i];
        }
        // Covers both "--csv" as the last argument and "--csv=". It also lets decideMode read an
        // empty path as "option not given".
        if (spec.takesValue && value.empty()) throw UsageError(std::string(name) + " needs a value");
        spec.record(c, name, value);
    }
    decideMode(c);
    return c.options;
}

// The defaults and ranges in this text are written out by hand, except the plug-in path, so a
// change to the table or to a default has to be repeated here.
std::string usageText(const std::string& defaultPlugin) {
    return "Usage:\n"
           "  tonnerell3-render [OPTIONS] INPUT OUTPUT   render a sound file through the effect\n"
           "  tonnerell3-render [OPTIONS] --list         show the plug-in's identity and parameters\n"
           "  tonnerell3-render [OPTIONS] --response FILE.svg [--csv FILE.csv] [--rate HZ]\n"
           "                                             measure and plot the magnitude response\n"
           "  tonnerell3-render [OPTIONS] --demo DIR     render a demo signal at three settings\n"
           "  tonnerell3-render [SETTINGS] --save-chunk FILE   save the settings as a preset\n"
           "\n"
           "Settings (values as a host sends them, normally 0 to 1; default 0.5):\n"
           "  --input V, --treble V, --bass V\n"
           "                     with --response, repeat --treble/--bass to overlay curves\n"
           "                     (a value given once applies to every curve)\n"
           "  --load-chunk FILE  start from a saved preset (the options above then override it)\n"
           "  --save-chunk FILE  save the effect's chunk once the settings are made\n"
           "\n"
           "Rendering:\n"
           "  --block-size N     frames per process call (default 512)\n"
           "  --precision 32|64  process 32-bit or 64-bit samples (default 32)\n"
           "  --format C:E       output format, e.g. wav:float, flac:pcm24, aiff:pcm16\n"
           "                     (default: the input's, or wav:float for integer input)\n"
           "  --overwrite        allow OUTPUT to be the INPUT file\n"
           "  --quiet, -q        no progress bar\n"
           "\n"
           "Other:\n"
           "  --plugin PATH      the VST 2.4 plug-in to load\n"
           "                     (default " +
           defaultPlugin +
           ")\n"
           "  --rate HZ          sample rate of --response (default 44100)\n"
           "  --label TEXT       legend text of a --response curve, once per curve\n"
           "  --help, --version\n"
           "\n"
           "Exit status: 0 done, 1 failure while running, 2 bad command line.\n";
}

}  // namespace render
