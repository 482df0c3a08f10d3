/*
 * Generates a test signal, renders it at each built-in setting and measures the same settings for
 * a plot and a table. The input file must be complete before the loop, because each render reads
 * it back from disk. The loop also gathers the settings and labels that the measurement takes
 * afterwards.
 */
#include "demo_command.h"

#include <sndfile.h>

#include <filesystem>

#include "demo_signal.h"
#include "errors.h"
#include "render_file.h"
#include "response_command.h"
#include "safe_output.h"
#include "sound_file.h"

namespace render {
namespace {

// Used for the signal and for the measurement, so the curves show the effect at the rate of the
// rendered files.
constexpr int kDemoRate = 44100;

struct DemoSetting {
    const char* fileName;
    const char* label;
    EffectSettings settings;
};

// An empty optional leaves that parameter untouched, so the first entry changes nothing.
const DemoSetting kDemoSettings[] = {
    {"demo-default.wav", "default", {}},
    {"demo-bright.wav", "bright: treble 0.8", {std::nullopt, 0.8f, std::nullopt}},
    {"demo-warm.wav", "warm: bass 0.8", {std::nullopt, std::nullopt, 0.8f}},
};

// Commits its own output at once instead of leaving that to the caller. The writer is closed
// first, so the file is complete when it takes its final name.
void writeSignal(const StereoSignal& signal, const std::string& path) {
    SafeOutput output(path);
    SoundFileWriter writer(output.temporaryPath(), path, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, signal.sampleRate);
    writer.write(signal.interleaved.data(), signal.frames());
    writer.close();
    output.commit();
}

}  // namespace

void runDemo(const Options& options, std::ostream& out) {
    const std::filesystem::path folder(options.demoFolder);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // The error code is tested, not the return value, which is also false when the folder was
    // already there.
    if (error) throw RuntimeError(aboutFile(options.demoFolder, "cannot create folder: " + error.message()));

    const std::string inputPath = (folder / "demo-input.wav").string();
    writeSignal(makeDemoSignal(kDemoRate), inputPath);
    out << "wrote " << inputPath << " (the demo signal)\n";

    std::vector<EffectSettings> settings;
    std::vector<std::string> labels;
    for (const DemoSetting& demo : kDemoSettings) {
        // A copy, so the plug-in, precision and block size chosen by the user hold for each render
        // while the paths and settings change.
        Options render = options;
        render.mode = Mode::Render;
        render.inputPath = inputPath;
        render.outputPath = (folder / demo.fileName).string();
        render.settings = {demo.settings};
        render.quiet = true;
        renderFile(render);
        out << "wrote " << render.outputPath << " (" << demo.label << ")\n";
        // Appended in pairs, as measureCurves matches labels to settings by index.
        settings.push_back(demo.settings);
        labels.emplace_back(demo.label);
    }

    const std::string svgPath = (folder / "response.svg").string();
    const std::string csvPath = (folder / "response.csv").string();
    writeResponseFiles(measureCurves(options, settings, labels, kDemoRate), svgPath, csvPath);
    out << "wrote " << svgPath << " and " << csvPath << " (their response)\n";
}

}  // namespace render
