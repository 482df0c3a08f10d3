// The command line: what the user asked for, checked for consistency before
// anything is loaded or opened.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "audio/output_format.h"
#include "audio/sound_file.h"
#include "plugins/effect.h"
#include "plugins/effect_settings.h"
#include "plugins/parameter_assignments.h"

namespace render {

enum class Mode {
    Render,         // INPUT OUTPUT
    SaveChunkOnly,  // --save-chunk or --save-preset without files: write them and stop
    List,           // --list
    Response,       // --response FILE.svg
    Demo,           // --demo DIR
    Batch,          // --output-dir DIR INPUT...
    Help,
    Version,
};

enum class Precision { Single, Double };

// The most frames one process call may take (--block-size).
inline constexpr int kLargestBlock = 1 << 20;
// The most files a batch renders at a time (--jobs).
inline constexpr int kMostJobs = 256;

struct Options {
    Mode mode = Mode::Render;
    std::string pluginPath;  // empty: the Tonnerell3 found beside the tool
    std::string inputPath;
    std::string outputPath;
    // One entry per response curve; every other mode has exactly one.
    std::vector<EffectSettings> settings;
    std::string loadChunkPath;
    std::string saveChunkPath;
    int blockSize = kDefaultBlockSize;
    Precision precision = Precision::Single;
    OutputFormatPlan outputFormat;  // from OUTPUT's extension and --format
    bool overwrite = false;         // OUTPUT may be INPUT, side outputs may replace sound files,
                                    // --demo may replace its files
    bool noClobber = false;         // no existing file is replaced
    bool quiet = false;
    std::string responsePath;
    std::string csvPath;
    std::vector<std::string> labels;  // one per curve, or none
    double responseSampleRate = kDefaultSampleRate;
    std::string demoFolder;
    // Presets and any parameter: a preset file to start from (.fxp, .fxb,
    // .vstpreset) and one to save, an LV2 preset to apply, and --param
    // assignments made after the named settings.
    std::string loadPresetPath;
    std::string savePresetPath;
    std::string presetName;
    std::vector<ParameterAssignment> parameters;

    // Batches: every INPUT rendered into outputFolder, jobs files at a time.
    std::vector<std::string> batchInputs;
    std::string outputFolder;
    std::string formatOption;  // --format as given: each output's extension and format
    RawInputLayout rawInput;   // --raw-input: INPUT has no header
    int jobs = 0;              // 0: one per processor core
    // Machine-readable output: --list and --response print JSON on stdout.
    bool json = false;
};

// Parses argv (through CLI11). Throws UsageError with a one-line message for
// anything malformed, out of range or contradictory.
Options parseOptions(int argc, const char* const* argv);

}  // namespace render
