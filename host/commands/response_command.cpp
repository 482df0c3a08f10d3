/*
 * Measures an effect's magnitude response at a list of settings and turns the curves into a plot,
 * a table or JSON. measureCurves loads and measures, and writeResponseFiles only adds the results
 * to an OutputSet, so another command can use both and commit them with its own files. runResponse
 * joins the two and commits.
 */
#include "commands/response_command.h"

#include <algorithm>
#include <filesystem>

#include "audio/channel_layout.h"
#include "commands/json_output.h"
#include "measure/response_table.h"
#include "measure/svg_plot.h"
#include "plugins/effect_setup.h"

namespace render {
namespace {

// What the curves' state came from besides the settings, for their captions.
StateSource stateSourceOf(const Options& options) {
    StateSource source;
    // Later sources win: a preset file replaces the chunk file's name, and presetName below
    // replaces both.
    for (const std::string& path : {options.loadChunkPath, options.loadPresetPath})
        if (!path.empty()) source.preset = std::filesystem::path(path).filename().string();
    if (!options.presetName.empty()) source.preset = options.presetName;
    for (const ParameterAssignment& assignment : options.parameters)
        source.assignments.push_back(assignment.name + "=" + assignment.valueText);
    return source;
}

}  // namespace

ResponseSet measureCurves(const Options& options, const std::vector<EffectSettings>& settings,
                          const std::vector<std::string>& labels, double sampleRate) {
    ResponseSet responses;
    responses.sampleRate = sampleRate;
    // Built once, so all curves are measured with the same tones and can be compared point by
    // point.
    const MultiTone stimulus = responseStimulus(sampleRate);
    const StateSource source = stateSourceOf(options);
    for (std::size_t i = 0; i < settings.size(); ++i) {
        // A new instance for each entry keeps tails and parameter changes of one measurement out
        // of the next.
        const std::unique_ptr<Effect> effect =
            loadConfiguredEffect(options, static_cast<float>(sampleRate), settings[i]);
        checkChannelLayout(*effect, 1, "the measuring signal");
        if (i == 0) responses.effectName = effect->effectName();
        ResponseCurve curve = measureResponse(*effect, stimulus, sampleRate, options.blockSize, options.precision);
        // labels may be shorter than settings: with two settings and one label, the second curve
        // is captioned from its settings.
        curve.label = i < labels.size() && !labels[i].empty()
                          ? labels[i]
                          : settingsLabel(*effect, settings[i], source);
        responses.curves.push_back(std::move(curve));
    }
    // Reached when the effect reports no name or settings is empty; a plug-in at "fx/echo.so" is
    // then titled "echo".
    if (responses.effectName.empty()) responses.effectName = std::filesystem::path(options.pluginPath).stem().string();
    return responses;
}

void writeResponseFiles(const ResponseSet& responses, const std::string& svgPath, const std::string& csvPath,
                        OutputSet& outputs) {
    FrequencyPlot plot;
    plot.title = responses.effectName + " magnitude response at " +
                 std::to_string(static_cast<long>(responses.sampleRate)) + " Hz";
    plot.yLabel = "Magnitude (dB)";
    // The plot's default 20 Hz to 20 kHz, cut short where the rate ends below that.
    for (const ResponseCurve& curve : responses.curves) {
        // The curve that ends lowest sets the limit, but never below 1000 Hz: an end at 4000 gives
        // 4000, one at 500 gives 1000, and one at 22000 leaves the default.
        if (!curve.frequencies.empty()) plot.xMax = std::min(plot.xMax, std::max(1000.0, curve.frequencies.back()));
        plot.series.push_back({curve.label, curve.frequencies, curve.decibels});
    }
    outputs.addBytes(svgPath, drawFrequencyPlot(plot));
    if (!csvPath.empty()) outputs.addBytes(csvPath, responseCsv(responses.curves));
}

void runResponse(const Options& options, std::ostream& out) {
    OutputSet outputs;
    const ResponseSet responses = measureCurves(options, options.settings, options.labels, options.responseSampleRate);
    writeResponseFiles(responses, options.responsePath, options.csvPath, outputs);
    // Comes before the JSON, so a failed commit leaves nothing on out that a script could take for
    // success.
    outputs.commit();
    if (options.json) out << responseJson(responses);
}

}  // namespace render
