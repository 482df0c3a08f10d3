#include "measure/svg_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace render {
namespace {

constexpr double kWidth = 820;
constexpr double kHeight = 500;
constexpr double kLeft = 72;
constexpr double kRight = 800;
constexpr double kTop = 72;
constexpr double kBottom = 430;
constexpr double kMinimumSpan = 12.0;
// Deep notches would squash everything else; below this depth lines leave
// the plot at its bottom edge.
constexpr double kLargestSpan = 60.0;
constexpr const char* kFont = "DejaVu Sans, Helvetica, Arial, sans-serif";
// Colours that stay apart for colour-blind readers (Okabe and Ito).
constexpr const char* kColours[] = {"#0072B2", "#D55E00", "#009E73", "#CC79A7", "#E69F00", "#56B4E9", "#000000"};

// The colour of the series at index, repeating once all are used.
const char* colourOf(std::size_t index) { return kColours[index % std::size(kColours)]; }

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

std::string escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string frequencyText(double hz) {
    char text[16];
    if (hz >= 1000)
        std::snprintf(text, sizeof text, "%gk", hz / 1000);
    else
        std::snprintf(text, sizeof text, "%g", hz);
    return text;
}

// A range of whole steps around the data, at least kMinimumSpan wide.
struct YAxis {
    double low;
    double high;
    double step;
};

YAxis fitYAxis(const std::vector<PlotSeries>& series) {
    double low = INFINITY;
    double high = -INFINITY;
    for (const PlotSeries& s : series) {
        for (const double y : s.y) {
            if (!std::isfinite(y)) continue;
            low = std::min(low, y);
            high = std::max(high, y);
        }
    }
    if (!(low <= high)) low = high = 0.0;
    low = std::max(low, high - kLargestSpan);
    if (high - low < kMinimumSpan) {
        const double middle = (high + low) / 2;
        low = middle - kMinimumSpan / 2;
        high = middle + kMinimumSpan / 2;
    }
    double step = 1;
    for (const double candidate : {1.0, 2.0, 3.0, 5.0, 6.0, 10.0, 12.0, 20.0, 30.0, 60.0}) {
        step = candidate;
        if ((high - low) / candidate <= 10) break;
    }
    return {std::floor(low / step) * step, std::ceil(high / step) * step, step};
}

class Canvas {
public:
    Canvas(const FrequencyPlot& plot, YAxis y) : plot_(plot), y_(y) {}

    double xAt(double hz) const {
        return kLeft + (kRight - kLeft) * std::log(hz / plot_.xMin) / std::log(plot_.xMax / plot_.xMin);
    }
    double yAt(double value) const { return kBottom - (kBottom - kTop) * (value - y_.low) / (y_.high - y_.low); }

    void line(double x1, double y1, double x2, double y2, const char* colour, double width) {
        out_ << "<line x1=\"" << number(x1) << "\" y1=\"" << number(y1) << "\" x2=\"" << number(x2) << "\" y2=\""
             << number(y2) << "\" stroke=\"" << colour << "\" stroke-width=\"" << width << "\"/>\n";
    }
    void text(double x, double y, const std::string& content, const char* anchor, int size,
              const std::string& extra = "") {
        out_ << "<text x=\"" << number(x) << "\" y=\"" << number(y) << "\" text-anchor=\"" << anchor
             << "\" font-size=\"" << size << "\"" << extra << ">" << escaped(content) << "</text>\n";
    }
    std::ostringstream& raw() { return out_; }

private:
    const FrequencyPlot& plot_;
    YAxis y_;
    std::ostringstream out_;
};

void drawFrequencyGrid(Canvas& canvas, const FrequencyPlot& plot) {
    for (double decade = 1; decade <= plot.xMax; decade *= 10) {
        for (int multiple = 1; multiple <= 9; ++multiple) {
            const double hz = decade * multiple;
            if (hz < plot.xMin || hz > plot.xMax) continue;
            const bool labelled = multiple == 1 || multiple == 2 || multiple == 5;
            const double x = canvas.xAt(hz);
            canvas.line(x, kTop, x, kBottom, labelled ? "#c8c8c8" : "#ececec", 1);
            if (labelled) canvas.text(x, kBottom + 20, frequencyText(hz), "middle", 13);
        }
    }
    canvas.text((kLeft + kRight) / 2, kBottom + 48, "Frequency (Hz)", "middle", 14);
}

void drawLevelGrid(Canvas& canvas, const FrequencyPlot& plot, YAxis y) {
    for (double value = y.low; value <= y.high + y.step / 2; value += y.step) {
        const double at = canvas.yAt(value);
        const bool zero = std::abs(value) < y.step / 2;
        canvas.line(kLeft, at, kRight, at, zero ? "#8c8c8c" : "#c8c8c8", 1);
        char label[16];
        std::snprintf(label, sizeof label, "%+g", value);
        canvas.text(kLeft - 8, at + 4.5, zero ? "0" : label, "end", 13);
    }
    const double middle = (kTop + kBottom) / 2;
    canvas.text(20, middle, plot.yLabel, "middle", 14, " transform=\"rotate(-90 20 " + number(middle) + ")\"");
}

void drawSeries(Canvas& canvas, const FrequencyPlot& plot) {
    for (std::size_t s = 0; s < plot.series.size(); ++s) {
        const PlotSeries& series = plot.series[s];
        const char* colour = colourOf(s);
        std::ostringstream path;
        bool drawing = false;
        for (std::size_t i = 0; i < series.x.size() && i < series.y.size(); ++i) {
            if (!std::isfinite(series.y[i]) || series.x[i] <= 0) {
                drawing = false;
                continue;
            }
            path << (drawing ? " L" : " M") << number(canvas.xAt(series.x[i])) << ' '
                 << number(canvas.yAt(series.y[i]));
            drawing = true;
        }
        canvas.raw() << "<path d=\"" << path.str() << "\" fill=\"none\" stroke=\"" << colour
                     << "\" stroke-width=\"2.5\" stroke-linejoin=\"round\" clip-path=\"url(#plot-area)\"/>\n";
    }
}

// One row under the title: a short line in the series' colour, then its label.
void drawLegend(Canvas& canvas, const FrequencyPlot& plot) {
    double x = kLeft;
    const double y = kTop - 18;
    for (std::size_t s = 0; s < plot.series.size(); ++s) {
        canvas.line(x, y - 4.5, x + 24, y - 4.5, colourOf(s), 3);
        canvas.text(x + 30, y, plot.series[s].label, "start", 13);
        // A rough width of the label; DejaVu Sans at 13 px averages near 7.5 px a character.
        x += 30 + 7.5 * static_cast<double>(plot.series[s].label.size()) + 26;
    }
}

}  // namespace

std::string drawFrequencyPlot(const FrequencyPlot& plot) {
    const YAxis y = fitYAxis(plot.series);
    Canvas canvas(plot, y);
    std::ostringstream& out = canvas.raw();
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\"" << kHeight
        << "\" viewBox=\"0 0 " << kWidth << ' ' << kHeight << "\" font-family=\"" << kFont << "\" fill=\"#222222\">\n"
        << "<defs><clipPath id=\"plot-area\"><rect x=\"" << kLeft << "\" y=\"" << kTop << "\" width=\""
        << kRight - kLeft << "\" height=\"" << kBottom - kTop << "\"/></clipPath></defs>\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    canvas.text(kLeft, 28, plot.title, "start", 17, " font-weight=\"bold\"");
    drawFrequencyGrid(canvas, plot);
    drawLevelGrid(canvas, plot, y);
    out << "<rect x=\"" << kLeft << "\" y=\"" << kTop << "\" width=\"" << kRight - kLeft << "\" height=\""
        << kBottom - kTop << "\" fill=\"none\" stroke=\"#555555\" stroke-width=\"1\"/>\n";
    drawSeries(canvas, plot);
    drawLegend(canvas, plot);
    out << "</svg>\n";
    return out.str();
}

}  // namespace render
