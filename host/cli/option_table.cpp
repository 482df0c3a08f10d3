/*
 * Builds the table of command-line options once, on first use, then drives both CLI11's
 * registration and the checks after parsing from it. Each entry carries a pointer to a member of
 * OptionWords, and the type of that pointer decides how CLI11 treats the option: flag, single
 * value, repeatable list or group of settings. The order of calls matters: registerOptions binds
 * the fields, the caller lets CLI11 parse, and refuseValues then looks at the same app and words,
 * because it needs the number of times each name was given. Values it refuses leave as UsageError.
 */
#include "cli/option_table.h"

#include <CLI/CLI.hpp>

#include <algorithm>

#include "cli/default_plugin.h"
#include "cli/errors.h"
#include "plugins/effect.h"

namespace render {
namespace {

// The settings' options, as CLI11 names: "--input,--treble,--bass".
std::string settingNames() {
    // Joined in the order of kSettings, which registerOptions relies on: the name at position k
    // fills the word list at position k.
    std::string names;
    for (const Setting& setting : kSettings) names.append(names.empty() ? "" : ",").append(setting.flag);
    return names;
}

// Texts that quote a limit are put together from the constants, and the parser checks --block-size
// and --jobs against the same kLargestBlock and kMostJobs, so help and check change together. An
// entry that names no Refuse gets Refuse::Nothing, which suits flags, lists and words that are
// converted later.
std::vector<OptionGroup> makeTable() {
    const DefaultPluginPlaces places = defaultPluginPlaces();
    using W = OptionWords;
    return {
        {"Commands (instead of INPUT OUTPUT)",
         {
             {"--list", "", &W::list,
              "show what the plug-in tells its host: its identity, flags, parameters and their texts, and what "
              "else its format reports (canDo answers, buses, ports, presets)"},
             {"--response", "FILE.svg", &W::responsePath,
              "measure the plug-in's magnitude response and plot it into FILE.svg (SVG only: a name of another "
              "picture, such as .png, is refused)",
              Refuse::EmptyOrDash},
             {"--csv", "FILE.csv", &W::csvPath, "with --response, write the measured table too",
              Refuse::EmptyOrDash},
             {"--demo", "DIR", &W::demoFolder,
              "write a four-second demo signal, its renders at the default, a bright (treble 0.8) and a warm "
              "(bass 0.8) setting, and their response plot and table into DIR (created when missing)",
              Refuse::EmptyOrDash},
         }},
        {"Settings",
         {
             {settingNames(), "V", &W::settingWords,
              "the effect's parameters, 0 to 1 (default 0.5, neutral); with --response, repeat them to overlay "
              "curves (a value given once applies to every curve)"},
             {"--load-chunk", "FILE", &W::loadChunkPath,
              "start from a saved preset (the options above override it); chunks of more than " +
                  std::to_string(kLargestChunk) + " bytes are refused",
              Refuse::EmptyOrDash},
             {"--save-chunk", "FILE", &W::saveChunkPath,
              "save the effect's chunk (VST3: its component state, CLAP: its state) once the settings are "
              "made; an LV2 plug-in keeps none (its settings are its control ports, set by name)",
              Refuse::EmptyOrDash},
         }},
        {"Presets and any parameter",
         {
             {"--load-preset", "FILE", &W::loadPresetPath,
              "start from a preset file hosts save: a VST 2.4 program (.fxp) or bank (.fxb, its first "
              "program), either form (chunk or parameter values), or a VST3 preset (.vstpreset); the file must "
              "name the plug-in (VST 2.4 unique id, VST3 class id) or its build in another format that keeps "
              "the same state (Tonnerell3's VST 2.4, VST3 and CLAP builds do)",
              Refuse::Empty},
             {"--save-preset", "FILE", &W::savePresetPath,
              "save the settings as such a file, chosen by extension, as hosts write it (a chunk when the "
              "plug-in keeps one)",
              Refuse::Empty},
             {"--preset", "NAME|URI", &W::presetName,
              "apply an LV2 preset of the plug-in, by URI or label (as written, else in any case; a label two "
              "presets share is refused), e.g. Bright (--list shows them by label); values for output ports are "
              "passed over",
              Refuse::Empty},
             {"--param", "NAME=VALUE", &W::parameterWords,
              "set any parameter, by index (NAME all digits, as --list shows them), LV2 symbol, name as written, "
              "or name in any case; a name two parameters share is refused; VALUE in the port's or "
              "parameter's own range for LV2 and CLAP, normalised 0 to 1 for VST 2.4 and VST3; repeatable; "
              "made after the settings above"},
         },
         "A preset (--load-chunk, --load-preset or --preset: one of them) is applied first, then the settings, "
         "then --param."},
        {"Rendering",
         {
             {"--block-size", "N", &W::blockSize,
              "frames per process call, 1 to " + std::to_string(kLargestBlock) + " (default " +
                  std::to_string(kDefaultBlockSize) + ")"},
             {"--precision", "32|64", &W::precision, "process 32-bit or 64-bit samples (default 32; LV2 only 32)"},
             {"--format", "[C:]E", &W::format,
              "encoding E of OUTPUT (C, when given, must be the container OUTPUT's extension names), e.g. pcm24, "
              "flac:pcm16",
              Refuse::EmptyOrDash},
             {"--raw-input", "E:HZ:CH", &W::rawInput,
              "read INPUT as a raw file without a header: little-endian samples of encoding E (pcm8, pcm16, "
              "pcm24, pcm32, float, double, ulaw, alaw) at HZ, CH channels (1 or 2), e.g. pcm16:44100:2 (what "
              "sox calls raw and ffmpeg s16le)",
              Refuse::Empty},
             {"--overwrite", "", &W::overwrite,
              "allow OUTPUT to be the INPUT file and --save-chunk the --load-chunk file; let --save-chunk, "
              "--response and --csv replace a sound file, and --demo files of its names"},
             {"--no-clobber,-n", "", &W::noClobber,
              "replace no file that exists (OUTPUT, a batch's outputs, --save-chunk, --save-preset, --response, "
              "--csv, --demo's files): refused before any work, as by ffmpeg's -n; a device or pipe is still "
              "written"},
             {"--quiet,-q", "", &W::quiet, "no progress bar, no --demo report (warnings still show)"},
         }},
        {"Batches",
         {
             {"--output-dir", "DIR", &W::outputFolder,
              "render every INPUT into DIR (created when missing), each under its own name; a --format naming a "
              "container (flac:pcm16, or flac alone) gives the outputs its extension",
              Refuse::EmptyOrDash},
             {"--jobs", "N", &W::jobs,
              "render N files at a time, 1 to " + std::to_string(kMostJobs) +
                  " (default: one per processor core; fewer where the open-file limit leaves no room); each file has an "
                  "effect instance of its own, so its "
                  "output is the one a render of it alone gives"},
         },
         "Each file is written whole or not at all; a line on stderr tells of each file written (not with "
         "--quiet), a failed file names itself and the others go on. The exit status is the worst of the "
         "files'. Refused before any work: two INPUTs of one name, and an output that is another INPUT. A "
         "signal removes the files not yet finished; the finished ones stay."},
        {"Machine-readable output",
         {
             {"--json", "", &W::json,
              "print JSON on stdout: with --list the listing, with --response the measured table (its SVG and "
              "CSV files are written as usual)"},
         }},
        {"Other",
         {
             {"--plugin", "PLUGIN", &W::pluginPath,
              "the plug-in to load: a VST 2.4 library, a VST3 bundle (a folder named *.vst3), a CLAP module "
              "(*.clap), an LV2 bundle (a folder with a manifest.ttl) or an LV2 plug-in URI found on LV2_PATH; "
              "by default the VST 2.4 Tonnerell3 that came with this program, found from its folder at " +
                  std::string(places.buildTree) + " (build tree) or " + std::string(places.installed) +
                  " (installed)",
              Refuse::EmptyOrDash},
             {"--rate", "HZ", &W::rate, "sample rate of --response, 8000 to 768000 (default 44100)"},
             {"--label", "TEXT", &W::labels,
              "legend text of a --response curve, once per curve (default: the settings measured, those a preset "
              "or --param made included); cut with an ellipsis past 40 characters; each curve gets a colour and dash of its own, "
              "the legend rows that fit"},
             {"--help,-h", "", &W::help, "show this text"},
             {"--version", "", &W::version, "show the version"},
         },
         "An option that takes one value may be given once; flags, --param, --label and, with --response, the "
         "settings may be repeated."},
    };
}

// For options that may come again and again, each time with one value of their own. Settings and
// plain lists such as --param and --label both go through here.
void addRepeated(CLI::App& app, const std::string& name, std::vector<std::string>& into) {
    // A vector option would otherwise go on taking the words after its value: in "--param 1=0.75
    // in.wav out.wav" the two file names would end up in the list. One value per occurrence leaves
    // them as positional words, and TakeAll keeps the values of all occurrences in the order
    // given.
    app.add_option(name, into)
        ->expected(1)
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

// "-" is standard input or output only for INPUT and OUTPUT; the other
// files are written whole under a temporary name and renamed into place.
void refuseDash(const std::string& path, const std::string& what) {
    // The comparison is with the exact word, so "./-" passes and names a file in the current
    // folder.
    if (path == "-")
        throw UsageError(what + " '-': standard input and output are only for INPUT and OUTPUT; name a file "
                                "(./- for one called '-')");
}

}  // namespace

// Walks from comma to comma, taking the end of the string for the last one. "--quiet,-q" has its
// comma at 7: the first name is characters 0 to 6, the second starts at 8 and ends at the size,
// 10, and start becomes 11, which ends the loop. Because start may equal the size, even an empty
// string yields one (empty) name, so the result has a front element for refuseValues to take.
std::vector<std::string> optionNames(const CommandOption& option) {
    std::vector<std::string> names;
    for (std::size_t start = 0; start <= option.names.size();) {
        const std::size_t end = std::min(option.names.find(',', start), option.names.size());
        names.push_back(option.names.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

// The local static is initialised once even when several threads arrive together, and it is const
// from then on. The reference stays valid until the program ends, so callers may keep pointers
// into the table.
const std::vector<OptionGroup>& optionTable() {
    static const std::vector<OptionGroup> table = makeTable();
    return table;
}

// CLI11 keeps references to the fields of words and writes through them while parsing, so words
// has to stay alive, at the same address, until the parse is over.
void registerOptions(CLI::App& app, OptionWords& words) {
    for (const OptionGroup& group : optionTable()) {
        for (const CommandOption& option : group.options) {
            // get_if yields a pointer to the member pointer held in the variant, hence the two
            // stars: one reaches the member pointer, the other applies it to words.
            if (const auto* flag = std::get_if<bool OptionWords::*>(&option.field)) {
                app.add_flag(option.names, words.**flag);
            } else if (const auto* text = std::get_if<std::string OptionWords::*>(&option.field)) {
                // TakeLast lets a repeated option through the parse without an error from CLI11.
                // The repeat is still counted, and refuseValues turns it into a message in the
                // tool's own words.
                app.add_option(option.names, words.**text)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
            } else if (const auto* list = std::get_if<std::vector<std::string> OptionWords::*>(&option.field)) {
                // Here the comma-separated names are aliases of one option sharing one list,
                // unlike the settings below, where each name is an option with its own list.
                addRepeated(app, option.names, words.**list);
            } else {
                // What remains is the settings' alternative. A further type added to OptionField
                // needs a branch of its own above, since std::get throws std::bad_variant_access
                // when the variant holds something else.
                SettingWords& settings = words.*std::get<SettingWords OptionWords::*>(option.field);
                const std::vector<std::string> names = optionNames(option);
                // Both bounds are checked, so a difference between the number of names and the
                // number of lists can never index past either.
                for (std::size_t k = 0; k < names.size() && k < settings.size(); ++k)
                    addRepeated(app, names[k], settings[k]);
            }
        }
    }
}

// Only single-value options are looked at; flags and lists may be repeated. The table's order
// decides which message comes first when several options are at fault, and the first one found
// ends the check.
void refuseValues(const CLI::App& app, const OptionWords& words) {
    for (const OptionGroup& group : optionTable()) {
        for (const CommandOption& option : group.options) {
            const auto* text = std::get_if<std::string OptionWords::*>(&option.field);
            if (text == nullptr) continue;
            // One name is enough to count by: aliases belong to the same CLI11 option, so a use
            // under either spelling adds to the same count.
            const std::string name = optionNames(option).front();
            // One value: a second one would silently replace the first.
            if (app.count(name) > 1) throw UsageError(name + " given more than once: it takes one value");
            // The count above applies to these options too; just the tests of the value itself are
            // skipped.
            if (option.refuse == Refuse::Nothing) continue;
            const std::string& value = words.**text;
            // An option left out and one given as '' can both leave an empty string in the field.
            // The count tells them apart, so only the second is refused.
            if (app.count(name) > 0 && value.empty()) throw UsageError(name + " needs a value");
            if (option.refuse == Refuse::EmptyOrDash) refuseDash(value, name);
        }
    }
}

}  // namespace render
