#include "files/progress_bar.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "files/signal_cleanup.h"

namespace render {
namespace {

constexpr int kWidestBar = 40;
constexpr int kUsualColumns = 80;  // when the terminal does not say
constexpr double kSecondsWorthABar = 5.0;
// Without a total, the count is redrawn every so many units.
constexpr std::int64_t kUnitsPerCount = 1 << 16;

// The terminal's width now (it may change while the bar runs).
int terminalColumns() {
    winsize size{};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return kUsualColumns;
}

}  // namespace

ProgressBar::ProgressBar(std::string label, std::int64_t total, bool enabled)
    : label_(std::move(label)), total_(total > 0 ? total : 1), counting_(total <= 0), enabled_(enabled) {}

ProgressBar::~ProgressBar() {
    if (enabled_ && shownPercent_ >= 0 && (shownPercent_ < 100 || counting_)) std::fputs("\r\033[K", stderr);
    noteProgressLine(false);
}

bool ProgressBar::wanted(double seconds, bool quiet) {
    return !quiet && seconds > kSecondsWorthABar && ::isatty(STDERR_FILENO) == 1;
}

void ProgressBar::update(std::int64_t done) {
    if (!enabled_) return;
    if (counting_) {
        if (done / kUnitsPerCount != shownCount_ / kUnitsPerCount) drawCount(done);
        return;
    }
    const int percent = static_cast<int>(100 * std::min(done, total_) / total_);
    if (percent != shownPercent_) draw(percent);
}

void ProgressBar::finish() {
    if (!enabled_) return;
    if (counting_) {
        // Only the count reached is known: the last one drawn stands, the line ends.
        if (shownPercent_ >= 0) std::fputc('\n', stderr);
        shownPercent_ = -1;
    } else {
        if (shownPercent_ != 100) draw(100);
        std::fputc('\n', stderr);
    }
    noteProgressLine(false);
}

void ProgressBar::drawCount(std::int64_t done) {
    shownCount_ = done;
    shownPercent_ = 0;  // a line is on the terminal
    const std::string line = "\r" + label_ + " " + std::to_string(done) + " frames";
    noteProgressLine(true);
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

int ProgressBar::barWidth(int columns, std::size_t labelLength) {
    // "LABEL [BAR] 100%" in one column less than the terminal has, so that
    // the cursor never reaches the last column and wraps.
    const int room = columns - 1 - static_cast<int>(labelLength) - static_cast<int>(std::string(" [] 100%").size());
    return std::clamp(room, 0, kWidestBar);
}

void ProgressBar::draw(int percent) {
    shownPercent_ = percent;
    const int columns = terminalColumns();
    const int width = barWidth(columns, label_.size());
    // On a terminal too narrow even for "LABEL 100%", the number alone.
    const bool labelFits = columns - 1 >= static_cast<int>(label_.size()) + 5;
    std::string line(1, '\r');
    if (labelFits) line.append(label_);
    if (width > 0) {
        const int filled = percent * width / 100;
        line.append(" [").append(static_cast<std::size_t>(filled), '#');
        line.append(static_cast<std::size_t>(width - filled), '.').append("]");
    }
    char number[8];
    std::snprintf(number, sizeof number, labelFits ? " %3d%%" : "%3d%%", percent);
    line += number;
    noteProgressLine(true);
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

}  // namespace render
