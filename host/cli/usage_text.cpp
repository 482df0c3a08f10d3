/*
 * Builds the --help text as one string: prose laid out by hand, with generated pieces set into it.
 * For the options, optionList walks the option table group by group, optionColumn makes the
 * left-hand column from an option's names and value, and wrapped breaks the help beside it into
 * lines. The same wrapping serves the group notes and the lists of container and encoding names.
 * Nothing is printed here and no state is kept between calls; the caller gets the finished string.
 */
#include "cli/usage_text.h"

#include <algorithm>

#include "audio/output_format.h"
#include "cli/option_table.h"
#include "cli/options.h"

namespace render {
namespace {

// Words in lines of at most 79 columns, each starting with indent but the
// first, which starts with first (an option's column, as wide as indent).
std::string wrapped(const std::string& words, const std::string& indent, const std::string& first) {
    // Finished lines collect in text, while line is the one still being filled.
    std::string text;
    std::string line = first;
    // True while line holds only its indent or option column. The length of line cannot tell this,
    // as it starts out with those characters already in it.
    bool empty = true;
    std::size_t start = 0;
    while (start < words.size()) {
        // At the last word find gives npos, which min turns into the end of the string.
        const std::size_t end = std::min(words.find(' ', start), words.size());
        const std::string word = words.substr(start, end - start);
        // The 1 is the space before the word: a line of 70 characters still takes a word of 8 (79
        // in all), while one of 9 starts the next line. The test for empty keeps a word too long
        // for any line from leaving a bare indent above it; such a word stands alone and runs past
        // the limit. Lengths are in bytes, so a character outside ASCII counts for more than one
        // column.
        if (!empty && line.size() + 1 + word.size() > 79) {
            text += line + "\n";
            line = indent;
            empty = true;
        }
        // Only single spaces are split on, so two spaces in a row give an empty word between them,
        // and both spaces stay in the line.
        line += (empty ? "" : " ") + word;
        empty = false;
        // Steps over the space. After the last word start lies one past the size, which ends the
        // loop.
        start = end + 1;
    }
    // The line being filled has not been added yet. With no words at all the result is first and a
    // newline, never an empty string.
    return text + line + "\n";
}

// The column an option's help starts at; a longer option column gets a line
// of its own.
constexpr std::size_t kHelpColumn = 21;

// "  --input V, --treble V, --bass V": each name followed by the value.
std::string optionColumn(const CommandOption& option) {
    std::string column = "  ";
    for (const std::string& name : optionNames(option)) {
        // A size above 2 means a name already follows the two leading spaces, so the comma goes
        // between names only.
        column.append(column.size() > 2 ? ", " : "").append(name);
        // An option without a value shows its bare names, with no trailing space.
        if (!option.value.empty()) column.append(" ").append(option.value);
    }
    return column;
}

// The option table as --help lists it: each group under its heading, its
// options with their help beside them, then its note.
std::string optionList() {
    // As wide as the padded option column below, so that continued help lines up under its first
    // line.
    const std::string helpIndent(kHelpColumn, ' ');
    std::string text;
    for (const OptionGroup& group : optionTable()) {
        // The colon is added here; a heading that brought its own would show two.
        text += group.heading + ":\n";
        for (const CommandOption& option : group.options) {
            std::string column = optionColumn(option);
            // At least two spaces must part the column from its help, so up to 19 characters fit
            // beside it. "  --input V, --treble V, --bass V" has 33 and goes on a line of its own.
            if (column.size() + 2 > kHelpColumn) {
                text += column + "\n";
                // The names are already written, so the help starts on the next line behind blanks
                // instead.
                column = helpIndent;
            }
            // This only ever pads: a column that reaches it has at most 19 characters, or is the
            // blank indent of exactly 21.
            column.resize(kHelpColumn, ' ');
            text += wrapped(option.help, helpIndent, column);
        }
        // An empty note is skipped because wrapped would still return a line, made of the two
        // spaces of indent.
        if (!group.note.empty()) text += wrapped(group.note, "  ", "  ");
        // The blank line after the last group also parts the options from the containers section
        // that follows.
        text += "\n";
    }
    return text;
}

}  // namespace

// Options, containers, encodings and streaming containers come from calls and follow their
// sources. The rest, exit statuses and file rules included, is plain text that nothing here ties
// to the program's behaviour, so a change there needs an edit here as well.
std::string usageText() {
    // Only the pieces passed through wrapped are measured; the literal lines must be kept within
    // 79 columns by hand. The streaming container names are set into the middle of such a line,
    // whose own text takes 61 columns, so 18 are left for them.
    return "Usage: tonnerell3-render [OPTIONS] INPUT OUTPUT\n"
           "  or:  tonnerell3-render [OPTIONS] --output-dir DIR INPUT...\n"
           "  or:  tonnerell3-render [OPTIONS] --list\n"
           "  or:  tonnerell3-render [OPTIONS] --response FILE.svg [--csv FILE.csv]\n"
           "  or:  tonnerell3-render [OPTIONS] --demo DIR\n"
           "  or:  tonnerell3-render [SETTINGS] --save-chunk FILE\n"
           "  or:  tonnerell3-render [SETTINGS] --save-preset FILE.fxp|.fxb|.vstpreset\n"
           "Render a sound file through the Tonnerell3 tone control (or another VST 2.4,\n"
           "VST3, CLAP or LV2 effect), show what a plug-in tells its host, measure and\n"
           "plot its magnitude response, or write a demo signal with renders and plot\n"
           "into DIR.\n"
           "\n" +
           optionList() +
           "Containers and encodings:\n"
           "  OUTPUT's extension names its container (libsndfile's names, and aif, ogg,\n"
           "  opus, mp3, snd; mpc is the Akai MPC 2000's format, not Musepack); without an\n"
           "  extension it is --format's, else the input's:\n" +
           wrapped(containerNames(), "    ", "    ") +
           "  Encodings (which container holds which is libsndfile's rule; --format\n"
           "  asking for one the container cannot hold is refused):\n" +
           wrapped(encodingNames(), "    ", "    ") +
           "  Without --format OUTPUT keeps the input's encoding only where that is PCM,\n"
           "  float or double and its container holds it; else it gets the container's\n"
           "  usual one: pcm24 where it holds that (an MP3, Vorbis, Opus, ALAC or ulaw\n"
           "  input into wav, aiff, flac or caf gives pcm24), else float, else pcm16;\n"
           "  vorbis in ogg and oga, opus in opus, mp3 in mp3 and m1a.\n"
           "\n"
           "Files:\n"
           "  INPUT is any file libsndfile reads. Each output is written under a hidden\n"
           "  temporary name and renamed into place when complete; the files of one\n"
           "  command appear together or not at all. A replaced file keeps its\n"
           "  permissions, and its owner and group where the tool may give them; other\n"
           "  hard links to it keep the old content. A symbolic link is followed,\n"
           "  dangling or not, and stays (a loop of links is refused); a device or pipe\n"
           "  is written directly. After SIGKILL hidden .NAME.tmp-XXXXXX files stay;\n"
           "  --overwrite removes the stale ones of its OUTPUT's name.\n"
           // Files of one command kept apart; how samples reach integer and large files.
           "  No file a command writes may be a file it reads (INPUT, --load-chunk,\n"
           "  --load-preset, and every file loading the plug-in reads: the --plugin\n"
           "  file or the default one, a VST3 bundle's module, an LV2 plug-in's Turtle\n"
           "  files and binary) or another of its outputs, however it is named (links,\n"
           "  ./); only OUTPUT onto INPUT, --save-chunk onto --load-chunk and\n"
           "  --save-preset onto --load-preset are allowed, with --overwrite. A file the\n"
           "  user may not write is not replaced, whatever its folder allows.\n"
           "  A --plugin extension counts in any case; a VST3 bundle loads the .so named\n"
           "  after it, or the only one, in Contents/ARCH-linux; a module cut short or\n"
           "  built for another machine is refused.\n"
           "  --save-chunk, --save-preset, --response and --csv replace a sound file only\n"
           "  with --overwrite. A chunk (a chunk file's, or a preset file's) holding a\n"
           "  value outside 0 to 1 (NaN included) or settings in big-endian byte order is\n"
           "  refused (exit 2).\n"
           "  PCM output (pcm8 to pcm32, every container) is rounded to the nearest step\n"
           "  and clipped at full scale, so an integer input comes back as the same\n"
           "  integers where the plug-in leaves it alone. A .wav file that may pass\n"
           "  4 GiB is written as RF64 (libsndfile makes it plain WAV again when it ends\n"
           "  up small). sd2 is read but not written: its resource fork is a second\n"
           "  file, which would not follow the output into place.\n"
           "\n"
           "Pipes:\n"
           "  INPUT '-' reads standard input, OUTPUT '-' (or /dev/stdout) writes standard\n"
           "  output; '- -' filters one into the other. A piped INPUT (stdin or a named\n"
           "  pipe) is first copied into a temporary file in TMPDIR (else /tmp) that has\n"
           "  no name, so nothing is left behind however the tool ends. Standard output\n"
           "  and named pipes take only containers that stream: " + streamingContainerNames() + " (for '-'\n"
           "  name it with --format, e.g. --format flac:pcm24 or --format au); others are\n"
           "  refused before any work. An input of unknown length (a streamed FLAC)\n"
           "  shows its progress in frames.\n"
           "\n"
           "Channels:\n"
           "  INPUT is mono or stereo; OUTPUT is always stereo. A stereo file goes left to\n"
           "  the plug-in's first input, right to its second; a mono file goes to both\n"
           "  (the same signal twice), and the output stays stereo: an effect's two\n"
           "  outputs may differ even then. Inputs past the second get silence, outputs\n"
           "  past the second are dropped, and a single output goes to both sides.\n"
           "  Refused: a plug-in without inputs or outputs, a stereo file into a\n"
           "  one-input plug-in.\n"
           "\n"
           "Warnings (one line each on stderr; the command still succeeds):\n"
           "  samples beyond full scale clipped by an encoding that cannot hold them\n"
           "  (all but float, double, vorbis, opus and mp3), with their count and peak in\n"
           "  dBFS; samples from the plug-in that are not finite (NaN, infinite), with\n"
           "  their count; samples of INPUT that are not finite, with their count; an\n"
           "  INPUT that holds fewer frames than its header says (a WAV whose data runs\n"
           "  past 4 GiB, beyond its header's 32-bit size, is read to its end). With\n"
           "  --response, output that is not finite or silent is an error instead\n"
           "  (silent: zero at a measured frequency, or below -144 dBFS, the 32-bit\n"
           "  dither's level, at all of them).\n"
           "\n"
           "Signals:\n"
           "  Every signal that would end the tool (SIGINT, SIGTERM, SIGHUP, SIGQUIT,\n"
           "  SIGPIPE, ...) first removes the unfinished output files and a folder --demo\n"
           "  created, and says so on stderr (not for SIGPIPE). Signals ignored when the\n"
           "  tool starts stay ignored.\n"
           "\n"
           "Exit status:\n"
           "  0      done (possibly with warnings)\n"
           "  1      failure while running (file, plug-in, system)\n"
           "  2      bad command line (an empty INPUT or OUTPUT too, and what the plug-in\n"
           "         cannot do: a parameter or preset it lacks, a value out of its range,\n"
           "         a chunk or preset file it keeps none of, 64-bit audio, a format at\n"
           "         INPUT's rate; a batch refuses these once, before any file), OUTPUT is\n"
           "         INPUT without --overwrite, or files of --demo's names (or a file where\n"
           "         its folder goes, --output-dir's too) are in the way\n"
           "         (also: an output that is an input or another output, a sound file\n"
           "         in the way of a side output, a file --no-clobber keeps, a chunk or\n"
           "         preset file holding a setting outside 0 to 1)\n"
           "  128+N  ended by signal N, e.g. 130 for Ctrl-C (SIGINT), 143 for SIGTERM\n"
           "         (faults such as SIGSEGV end the tool by the signal itself)\n";
}

}  // namespace render
