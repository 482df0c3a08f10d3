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
           "Rendering:\n"
           "  --block-size N     frames per process call, 1 to " +
           std::to_string(kLargestBlock) +
           " (default 512)\n"
           "  --precision 32|64  process 32-bit or 64-bit samples (default 32; LV2 only 32)\n"
           "  --format [C:]E     encoding E of OUTPUT (C, when given, must be the container\n"
           "                     OUTPUT's extension names), e.g. pcm24, flac:pcm16\n"
           "  --overwrite        allow OUTPUT to be the INPUT file; let --demo replace\n"
           "                     files of its names\n"
           "  --quiet, -q        no progress bar (warnings still show)\n"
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
           "                     (a folder named *.vst3), an LV2 bundle (a folder with a\n"
           "                     manifest.ttl) or an LV2 plug-in URI found on LV2_PATH;\n"
           "                     by default the VST 2.4 Tonnerell3\n"
           "                     that came with this program, found from its folder\n"
           "                     at " +
           std::string(defaultPluginPlaces().buildTree) +
           " (build tree)\n"
           "                     or " +
           std::string(defaultPluginPlaces().installed) +
           " (installed)\n"
           "  --rate HZ          sample rate of --response, 8000 to 768000 (default 44100)\n"
           "  --label TEXT       legend text of a --response curve, once per curve\n"
           "  --help, -h         show this text\n"
           "  --version          show the version\n"
           "\n"
           "Containers and encodings:\n"
           "  OUTPUT's extension names its container (libsndfile's names, and aif, ogg,\n"
           "  opus, mp3, snd); without an extension it is --format's, else the input's:\n" +
           wrapped(containerNames(), "    ") +
           "  Encodings (which container holds which is libsndfile's rule; --format\n"
           "  asking for one the container cannot hold is refused):\n" +
           wrapped(encodingNames(), "    ") +
           "  Without --format OUTPUT keeps the input's encoding where its container\n"
           "  holds it, else gets the container's usual one: float where it holds\n"
           "  floats, else pcm24 (flac), else pcm16; vorbis in ogg and oga, opus in\n"
           "  opus, mp3 in mp3 and m1a.\n"
           "\n"
           "Files:\n"
           "  INPUT is any file libsndfile reads. '-' (standard input or output) is not\n"
           "  taken for any file. Each output is written under a hidden temporary name\n"
           "  and renamed into place when complete; the files of one command appear\n"
           "  together or not at all. A replaced file keeps its permissions; a symbolic\n"
           "  link is followed, dangling or not, and stays; a device or pipe is written\n"
           "  directly.\n"
           "\n"
           "Channels:\n"
           "  INPUT is mono or stereo; OUTPUT is always stereo. A stereo file goes left to\n"
           "  the plug-in's first input, right to its second; a mono file goes to both\n"
           "  (the same signal twice). Inputs past the second get silence, outputs past\n"
           "  the second are dropped, and a single output goes to both sides. Refused: a\n"
           "  plug-in without inputs or outputs, a stereo file into a one-input plug-in.\n"
           "\n"
           "Warnings (one line each on stderr; the command still succeeds):\n"
           "  samples beyond full scale clipped by an encoding that cannot hold them\n"
           "  (all but float, double, vorbis, opus and mp3), with their count and peak in\n"
           "  dBFS; samples from the plug-in that are not finite (NaN, infinite), with\n"
           "  their count; an INPUT that holds fewer frames than its header says. With\n"
           "  --response, output that is not finite or silent is an error instead.\n"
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
           "  2      bad command line, OUTPUT is INPUT without --overwrite, or files of\n"
           "         --demo's names are in the way\n"
           "  128+N  ended by signal N, e.g. 130 for Ctrl-C (SIGINT), 143 for SIGTERM\n"
           "         (faults such as SIGSEGV end the tool by the signal itself)\n";
}

}  // namespace render
