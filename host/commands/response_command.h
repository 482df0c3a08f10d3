// --response: measure the effect at one or more settings and draw the plot.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/options.h"
#include "files/safe_output.h"
#include "measure/response_measurement.h"
#include "plugins/effect_settings.h"

namespace render {

struct ResponseSet {
    std::string effectName;
    double sampleRate = 0.0;
    std::vector<ResponseCurve> curves;
};

// One curve per entry of settings, each from a fresh effect instance, with
// the given labels (where a label is empty, the settings used: settingsLabel).
ResponseSet measureCurves(const Options& options, const std::vector<EffectSettings>& settings,
                          const std::vector<std::string>& labels, double sampleRate);

// Writes the SVG plot (and CSV table, when csvPath is not empty) as files
// of outputs, for the caller to commit.
void writeResponseFiles(const ResponseSet& responses, const std::string& svgPath, const std::string& csvPath,
                        OutputSet& outputs);

// The whole --response command; with options.json the measured table goes
// to out as JSON once the files are in place. Throws RuntimeError.
void runResponse(const Options& options, std::ostream& out);

}  // namespace render
