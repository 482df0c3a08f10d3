#include "cli/usage_text.h"

#include <algorithm>

#include "audio/output_format.h"
#include "cli/default_plugin.h"
#include "cli/options.h"

namespace render {
namespace {

// Words in lines of at most 79 columns, each starting with indent.
std::string wrapped(const std::string& words, const std::string& indent) {
    std::string text;
    std::string line = indent;
    std::size_t start = 0;
    while (start < words.size()) {
        const std::size_t end = std::min(words.find(' ', start), words.size());
        const std::string word = words.substr(start, end - start);
        if (line.size() > indent.size() && line.size() + 1 + word.size() > 79) {
            text += line + "\n";
            line = indent;
        }
        line += (line.size() > indent.size() ? " " : "") + word;
        start = end + 1;
    }
    return text + line + "\n";
}

}  // namespace

std::string usageText() {
    return "Usage: tonnerell3-render [OPTIONS] INPUT OUTPUT\n"
           "  or:  tonnerell3-render [OPTIONS] --output-dir DIR INPUT...\n"
           "  or:  tonnerell3-render [OPTIONS] --list\n"
           "  or:  tonnerell3-render [OPTIONS] --response FILE.svg [--csv FILE.csv]\n"
           "  or:  tonnerell3-render [OPTIONS] --demo DIR\n"
           "  or:  tonnerell3-render [SETTINGS] --save-chunk FILE\n"
           "  or:  tonnerell3-render [SETTINGS] --save-preset FILE.fxp|.fxb|.vstpreset\n"
           "Render a sound file through the Tonnerell3 tone control (or another VST 2.4,\n"
           "VST3 or LV2 effect), show what a plug-in tells its host, measure and plot its\n"
           "magnitude response, or write a demo signal with renders and plot into DIR.\n"
           "\n"
           "Settings:\n"
           "  " +
           settingFlags(" V") +
           "\n"
           "                     the effect's parameters, 0 to 1 (default 0.5, neutral);\n"
           "                     with --response, repeat them to overlay curves (a value\n"
           "                     given once applies to every curve)\n"
           "  --load-chunk FILE  start from a saved preset (the options above override it);\n"
           "                     chunks of more than " +
           std::to_string(kLargestChunk) +
           " bytes are refused\n"
           "  --save-chunk FILE  save the effect's chunk (VST3: its component state) once\n"
           "                     the settings are made; an LV2 plug-in keeps none (its\n"
           "                     settings are its control ports, set by name)\n"
           "\n"
           "Presets and any parameter:\n"
           "  --load-preset FILE\n"
           "                     start from a preset file hosts save: a VST 2.4 program\n"
           "                     (.fxp) or bank (.fxb, its first program), either form\n"
           "                     (chunk or parameter values), or a VST3 preset\n"
           "                     (.vstpreset); the file must name the plug-in (VST 2.4\n"
           "                     unique id, VST3 class id) or its build in the other\n"
           "                     format that keeps the same state (Tonnerell3's do)\n"
           "  --save-preset FILE\n"
           "                     save the settings as such a file, chosen by extension,\n"
           "                     as hosts write it (a chunk when the plug-in keeps one)\n"
           "  --preset NAME|URI  apply an LV2 preset of the plug-in, by label (any case)\n"
           "                     or URI, e.g. Bright (--list shows them by label)\n"
           "  --param NAME=VALUE\n"
           "                     set any parameter, by name, LV2 symbol or index (as\n"
           "                     --list shows them); VALUE in the port's own range for\n"
           "                     LV2, normalised 0 to 1 for VST; repeatable; made after\n"
           "                     the settings above\n"
           "  A preset (--load-chunk, --load-preset or --preset: one of them) is applied\n"
           "  first, then the settings, then --param.\n"
           "\n"
           "Rendering:\n"
           "  --block-size N     frames per process call, 1 to " +
           std::to_string(kLargestBlock) + " (default " + std::to_string(kDefaultBlockSize) +
           ")\n"
           "  --precision 32|64  process 32-bit or 64-bit samples (default 32; LV2 only 32)\n"
           "  --format [C:]E     encoding E of OUTPUT (C, when given, must be the container\n"
           "                     OUTPUT's extension names), e.g. pcm24, flac:pcm16\n"
           "  --overwrite        allow OUTPUT to be the INPUT file and --save-chunk the\n"
           "                     --load-chunk file; let --save-chunk, --response and\n"
           "                     --csv replace a sound file, and --demo files of its names\n"
           "  --quiet, -q        no progress bar, no --demo report (warnings still show)\n"
           "\n"
           "Batches:\n"
           "  --output-dir DIR   render every INPUT into DIR (created when missing), each\n"
           "                     under its own name; a --format naming a container (as\n"
           "                     in flac:pcm16) gives the outputs its extension\n"
           "  --jobs N           render N files at a time, 1 to " +
           std::to_string(kMostJobs) +
           " (default: one per\n"
           "                     processor core); each file has an effect instance of\n"
           "                     its own, so its output is the one a render of it alone\n"
           "                     gives\n"
           "  Each file is written whole or not at all; a line on stderr tells of each\n"
           "  file written (not with --quiet), a failed file names itself and the others\n"
           "  go on. The exit status is the worst of the files'. Refused before any\n"
           "  work: two INPUTs of one name, and an output that is another INPUT. A\n"
           "  signal removes the files not yet finished; the finished ones stay.\n"
           "\n"
           "Machine-readable output:\n"
           "  --json             print JSON on stdout: with --list the listing, with\n"
           "                     --response the measured table (its SVG and CSV files\n"
           "                     are written as usual)\n"
           "\n"
           "Other:\n"
           "  --plugin PLUGIN    the plug-in to load: a VST 2.4 library, a VST3 bundle\n"
           "                     (a folder named *.vst3), a CLAP module (*.clap), an\n"
           "                     LV2 bundle (a folder with a manifest.ttl) or an LV2\n"
           "                     plug-in URI found on LV2_PATH; by default the VST 2.4\n"
           "                     Tonnerell3 that came with this program, found from its\n"
           "                     folder at " +
           std::string(defaultPluginPlaces().buildTree) +
           " (build tree)\n"
           "                     or " +
           std::string(defaultPluginPlaces().installed) +
           " (installed)\n"
           "  --rate HZ          sample rate of --response, 8000 to 768000 (default 44100)\n"
           "  --label TEXT       legend text of a --response curve, once per curve\n"
           "                     (default: the settings used, a loaded chunk's included;\n"
           "                     cut with an ellipsis past 40 characters; each curve gets\n"
           "                     a colour and dash of its own, the legend rows that fit)\n"
           "  --help, -h         show this text\n"
           "  --version          show the version\n"
           "\n"
           "Containers and encodings:\n"
           "  OUTPUT's extension names its container (libsndfile's names, and aif, ogg,\n"
           "  opus, mp3, snd; mpc is the Akai MPC 2000's format, not Musepack); without an\n"
           "  extension it is --format's, else the input's:\n" +
           wrapped(containerNames(), "    ") +
           "  Encodings (which container holds which is libsndfile's rule; --format\n"
           "  asking for one the container cannot hold is refused):\n" +
           wrapped(encodingNames(), "    ") +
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
           "  with --overwrite. A chunk file holding a value that is not a finite number\n"
           "  is refused.\n"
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
           "  INPUT that holds fewer frames than its header says. With --response,\n"
           "  output that is not finite or silent is an error instead (silent: zero at\n"
           "  a measured frequency, or below -144 dBFS, the 32-bit dither's level, at\n"
           "  all of them).\n"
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
           "  2      bad command line (an empty INPUT or OUTPUT too), OUTPUT is INPUT\n"
           "         without --overwrite, or files of --demo's names (or a file where its\n"
           "         folder goes) are in the way\n"
           "         (also: an output that is an input or another output, a sound file\n"
           "         in the way of a side output, a chunk file holding a non-finite value)\n"
           "  128+N  ended by signal N, e.g. 130 for Ctrl-C (SIGINT), 143 for SIGTERM\n"
           "         (faults such as SIGSEGV end the tool by the signal itself)\n";
}

}  // namespace render
