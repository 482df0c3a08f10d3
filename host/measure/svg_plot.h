// A line plot over a logarithmic frequency axis, written as a small,
// self-contained SVG document (no scripts, no external fonts or styles).
#pragma once

#include <string>
#include <vector>

namespace render {

struct PlotSeries {
    std::string label;
    std::vector<double> x;
    std::vector<double> y;
};

struct FrequencyPlot {
    std::string title;
    std::string yLabel;  // e.g. "Magnitude (dB)"
    double xMin = 20.0;  // Hz
    double xMax = 20000.0;
    std::vector<PlotSeries> series;
};

// The SVG text of plot: gridded axes with labelled ticks (frequencies as
// 20, 50, 100, ... 1k, 2k ...; the y range fitted to the data, at least 12
// and at most 60 units deep), one line per series in a colour and dash of
// its own (7 colours against 4 dashes: 28 distinct pairs, neighbours differ
// in both), and a legend in as many rows as fit the width, labels past 40
// characters cut with an ellipsis; the canvas grows a row's height for
// each row past the first.
std::string drawFrequencyPlot(const FrequencyPlot& plot);

}  // namespace render
