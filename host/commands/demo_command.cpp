/*
 * Generates a test signal, renders it at each of the demo settings, then measures those same
 * settings for a plot and a table. Every file goes through one OutputSet that is committed once,
 * after the last step that can add to it. The signal must be written first, because each render
 * reads it back from its temporary path. Report lines and warnings are gathered along the way and
 * shown only after the commit.
 */
#include "commands/demo_command.h"

#include <sndfile.h>

#include <cstdio>
#include <filesystem>

#include "audio/sound_file.h"
#include "cli/errors.h"
#include "commands/demo_signal.h"
#include "commands/render_file.h"
#include "commands/response_command.h"
#include "files/safe_output.h"

namespace render {
namespace {

constexpr int kDemoRate = 44100;

struct DemoSetting {
    const char* fileName;
    const char* label;
    EffectSettings settings;
};

// The braces fill EffectSettings by position, so reordering that struct's members would change the
// sound without changing the label. The label ends up both in the report and on the curve in the
// plot.
const DemoSetting kDemoSettings[] = {
    {"demo-default.wav", "default", {}},
    {"demo-bright.wav", "bright: treble 0.8", {std::nullopt, 0.8f, std::nullopt}},
    {"demo-warm.wav", "warm: bass 0.8", {std::nullopt, std::nullopt, 0.8f}},
};

constexpr const char* kSignalName = "demo-input.wav";
constexpr const char* kPlotName = "response.svg";
constexpr const char* kTableName = "response.csv";

void writeSignal(const StereoSignal& signal, const SafeOutput& output) {
    SoundFileWriter writer(output.temporaryPath(), output.finalPath(), SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2,
                           signal.sampleRate, signal.frames());
    writer.write(signal.interleaved.data(), signal.frames());
    // Closed before returning because renderInto opens this same file for reading next.
    writer.close();
}

// The user's own files of the demo's names stay unless --overwrite says
// otherwise; with --no-clobber the refusal names that option, not the one
// it cannot be given with.
void refuseToReplace(const std::filesystem::path& folder, const Options& options) {
    // A file where the folder (or one above it) would go is in the way too.
    refuseFileWhereFolderGoes(folder.string());
    if (options.overwrite) return;
    const std::string why = options.noClobber ? "exists, and --no-clobber keeps it (--demo)"
                                              : "exists (add --overwrite to replace the demo's files)";
    std::vector<std::string> names{kSignalName, kPlotName, kTableName};
    for (const DemoSetting& demo : kDemoSettings) names.emplace_back(demo.fileName);
    for (const std::string& name : names) {
        const std::filesystem::path path = folder / name;
        std::error_code error;
        // symlink_status does not follow links, so a dangling link counts as a file in the way. A
        // path whose status cannot be read counts as absent here.
        if (std::filesystem::exists(std::filesystem::symlink_status(path, error)))
            throw UsageError(aboutFile(path.string(), why));
    }
}

}  // namespace

void runDemo(const Options& options, std::ostream& out) {
    const std::filesystem::path folder(options.demoFolder);
    refuseToReplace(folder, options);
    OutputSet outputs;
    outputs.createFolder(options.demoFolder);
    std::vector<std::string> report;
    std::string warnings;

    // This reference is used again in the loop, after renderInto has added further files, so it
    // relies on add leaving earlier references valid.
    const SafeOutput& signal = outputs.add((folder / kSignalName).string());
    writeSignal(makeDemoSignal(kDemoRate), signal);
    report.push_back("wrote " + signal.finalPath() + " (the demo signal)");

    std::vector<EffectSettings> settings;
    std::vector<std::string> labels;
    for (const DemoSetting& demo : kDemoSettings) {
        Options render = options;
        render.mode = Mode::Render;
        // The signal is complete but not yet in place: read it where it is.
        render.inputPath = signal.temporaryPath();
        render.outputPath = (folder / demo.fileName).string();
        render.outputFormat = {SF_FORMAT_WAV, SF_FORMAT_FLOAT, "wav"};
        render.saveChunkPath.clear();
        // renderInto takes only the first entry, so each pass hands it a list of exactly one.
        render.settings = {demo.settings};
        // Silences the progress bar of the copy only; the report below still follows the caller's
        // own quiet.
        render.quiet = true;
        warnings += renderInto(render, outputs);
        report.push_back("wrote " + render.outputPath + " (" + demo.label + ")");
        settings.push_back(demo.settings);
        labels.emplace_back(demo.label);
    }

    const std::string svgPath = (folder / kPlotName).string();
    const std::string csvPath = (folder / kTableName).string();
    // Entry i of settings and of labels come from the same pass, and the rate is the signal's, so
    // the curves describe the files just rendered.
    writeResponseFiles(measureCurves(options, settings, labels, kDemoRate), svgPath, csvPath, outputs);
    report.push_back("wrote " + svgPath + " and " + csvPath + " (their response)");
    outputs.commit();
    if (!options.quiet)
        for (const std::string& line : report) out << line << "\n";
    // Flushed so that the report comes out ahead of the warnings, which go to another stream.
    out.flush();
    std::fputs(warnings.c_str(), stderr);
}

}  // namespace render
