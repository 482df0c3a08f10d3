#include "measure/svg_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace render {
namespace {

constexpr double kWidth = 820;
constexpr double kLeft = 72;
constexpr double kRight = 800;
// With one legend row; each further row moves the plot and the canvas's
// bottom down by kLegendRowHeight.
constexpr double kHeight = 500;
constexpr double kTop = 72;
constexpr double kBottom = 430;
constexpr double kLegendRowHeight = 20;
// Labels longer than this many characters end in an ellipsis.
constexpr std::size_t kLongestLabel = 40;
constexpr double kMinimumSpan = 12.0;
// Deep notches would squash everything else; below this depth lines leave
// the plot at its bottom edge.
constexpr double kLargestSpan = 60.0;
constexpr const char* kFont = "DejaVu Sans, Helvetica, Arial, sans-serif";
// Colours that stay apart for colour-blind readers (Okabe and Ito).
constexpr const char* kColours[] = {"#0072B2", "#D55E00", "#009E73", "#CC79A7", "#E69F00", "#56B4E9", "#000000"};
// Dash patterns ("" solid). Seven colours against four dashes: neighbours
// differ in both, and the first 28 series each have a pair of their own.
constexpr const char* kDashes[] = {"", "9 4", "2 3", "9 3 2 3"};

const char* colourOf(std::size_t index) { return kColours[index % std::size(kColours)]; }

// The stroke-dasharray attribute of the series at index, or nothing.
std::string dashOf(std::size_t index) {
    const std::string dash = kDashes[index % std::size(kDashes)];
    return dash.empty() ? std::string() : " stroke-dasharray=\"" + dash + "\"";
}

// Characters of UTF-8 text (continuation bytes not counted).
std::size_t characters(const std::string& text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The label, cut to kLongestLabel characters with an ellipsis if longer.
std::string shortened(const std::string& label) {
    if (characters(label) <= kLongestLabel) return label;
    std::string cut;
    std::size_t count = 0;
    for (const char c : label) {
        const bool starts = (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        if (starts && ++count == kLongestLabel) break;
        cut += c;
    }
    return cut + "\u2026";
}

// A rough width of a legend entry: the line, the label (DejaVu Sans at 13 px
// averages near 7.5 px a character) and the gap to the next.
double entryWidth(const std::string& label) { return 30 + 7.5 * static_cast<double>(characters(label)) + 26; }

// Where each legend entry goes: rows of entries that fit between the plot's
// left and right edges.
struct LegendEntry {
    double x;
    int row;
};

std::vector<LegendEntry> layOutLegend(const std::vector<std::string>& labels) {
    std::vector<LegendEntry> entries;
    double x = kLeft;
    int row = 0;
    for (const std::string& label : labels) {
        const double width = entryWidth(label) - 26;  // the gap after the last of a row may overhang
        if (x > kLeft && x + width > kRight) {
            x = kLeft;
            ++row;
        }
        entries.push_back({x, row});
        x += entryWidth(label);
    }
    return entries;
}

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// The bytes of a well-formed UTF-8 character XML takes starting at
// text[at], or 0: a stray or cut byte, an overlong or surrogate form, a
// control character other than tab and line ends, U+FFFE and U+FFFF.
std::size_t xmlCharacterLength(const std::string& text, std::size_t at) {
    const auto byte = [&text](std::size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
    const unsigned lead = byte(at);
    if (lead < 0x20) return lead == '\t' || lead == '\n' || lead == '\r' ? 1 : 0;
    if (lead < 0x80) return 1;
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || lead > 0xF4) return 0;
    for (std::size_t i = 1; i < length; ++i)
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
    const unsigned second = byte(at + 1);
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
        (lead == 0xF4 && second > 0x8F))
        return 0;
    if (lead == 0xEF && second == 0xBF && byte(at + 2) >= 0xBE) return 0;
    return length;
}

// Text for an SVG element: markup characters escaped, and what XML cannot
// hold (control characters, bytes that are not UTF-8, as a plug-in's name
// may be) as U+FFFD, so that the picture stays well-formed.
std::string escaped(const std::string& text) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = xmlCharacterLength(text, at);
        if (length == 0) {
            out += "\uFFFD";
            ++at;
            continue;
        }
        switch (text[at]) {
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
                out.append(text, at, length);
        }
        at += length;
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
    // shift: how far the legend's extra rows push the plot down.
    Canvas(const FrequencyPlot& plot, YAxis y, double shift)
        : top(kTop + shift), bottom(kBottom + shift), height(kHeight + shift), plot_(plot), y_(y) {}

    const double top, bottom, height;

    double xAt(double hz) const {
        return kLeft + (kRight - kLeft) * std::log(hz / plot_.xMin) / std::log(plot_.xMax / plot_.xMin);
    }
    double yAt(double value) const { return bottom - (bottom - top) * (value - y_.low) / (y_.high - y_.low); }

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
            canvas.line(x, canvas.top, x, canvas.bottom, labelled ? "#c8c8c8" : "#ececec", 1);
            if (labelled) canvas.text(x, canvas.bottom + 20, frequencyText(hz), "middle", 13);
        }
    }
    canvas.text((kLeft + kRight) / 2, canvas.bottom + 48, "Frequency (Hz)", "middle", 14);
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
    const double middle = (canvas.top + canvas.bottom) / 2;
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
        canvas.raw() << "<path d=\"" << path.str() << "\" fill=\"none\" stroke=\"" << colour << "\"" << dashOf(s)
                     << " stroke-width=\"2.5\" stroke-linejoin=\"round\" clip-path=\"url(#plot-area)\"/>\n";
    }
}

std::vector<std::string> legendLabels(const FrequencyPlot& plot) {
    std::vector<std::string> labels;
    for (const PlotSeries& series : plot.series) labels.push_back(shortened(series.label));
    return labels;
}

// Rows under the title: a short line in the series' colour and dash, then its label.
void drawLegend(Canvas& canvas, const std::vector<std::string>& labels, const std::vector<LegendEntry>& entries) {
    for (std::size_t s = 0; s < labels.size(); ++s) {
        const double x = entries[s].x;
        const double y = kTop - 18 + kLegendRowHeight * entries[s].row;
        canvas.raw() << "<line x1=\"" << number(x) << "\" y1=\"" << number(y - 4.5) << "\" x2=\"" << number(x + 24)
                     << "\" y2=\"" << number(y - 4.5) << "\" stroke=\"" << colourOf(s) << "\"" << dashOf(s)
                     << " stroke-width=\"3\"/>\n";
        canvas.text(x + 30, y, labels[s], "start", 13);
    }
}

}  // namespace

std::string drawFrequencyPlot(const FrequencyPlot& plot) {
    const YAxis y = fitYAxis(plot.series);
    const std::vector<std::string> labels = legendLabels(plot);
    const std::vector<LegendEntry> legend = layOutLegend(labels);
    const int extraRows = legend.empty() ? 0 : legend.back().row;
    Canvas canvas(plot, y, kLegendRowHeight * extraRows);
    std::ostringstream& out = canvas.raw();
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\"" << canvas.height
        << "\" viewBox=\"0 0 " << kWidth << ' ' << canvas.height << "\" font-family=\"" << kFont
        << "\" fill=\"#222222\">\n"
        << "<defs><clipPath id=\"plot-area\"><rect x=\"" << kLeft << "\" y=\"" << canvas.top << "\" width=\""
        << kRight - kLeft << "\" height=\"" << kBottom - kTop << "\"/></clipPath></defs>\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    canvas.text(kLeft, 28, plot.title, "start", 17, " font-weight=\"bold\"");
    drawFrequencyGrid(canvas, plot);
    drawLevelGrid(canvas, plot, y);
    out << "<rect x=\"" << kLeft << "\" y=\"" << canvas.top << "\" width=\"" << kRight - kLeft << "\" height=\""
        << kBottom - kTop << "\" fill=\"none\" stroke=\"#555555\" stroke-width=\"1\"/>\n";
    drawSeries(canvas, plot);
    drawLegend(canvas, labels, legend);
    out << "</svg>\n";
    return out.str();
}

}  // namespace render
