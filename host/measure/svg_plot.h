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
// and at most 60 units deep), one coloured line per series and a legend.
std::string drawFrequencyPlot(const FrequencyPlot& plot);

}  // namespace render
