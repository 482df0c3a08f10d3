/*
 * Draws a one-line progress bar on stderr, redrawn only when the whole percentage changes.
 */
#include "progress_bar.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace render {
namespace {

constexpr int kBarWidth = 40;
constexpr double kSecondsWorthABar = 5.0;

}  // namespace

// A total of zero or less becomes 1, which keeps update() from dividing by zero.
ProgressBar::ProgressBar(std::string label, std::int64_t total, bool enabled)
    : label_(std::move(label)), total_(total > 0 ? total : 1), enabled_(enabled) {}

ProgressBar::~ProgressBar() {
    // Wipes a bar left unfinished, so later output starts on an empty line.
    if (enabled_ && shownPercent_ >= 0 && shownPercent_ < 100) std::fputs("\r\033[K", stderr);
}

bool ProgressBar::wanted(double seconds, bool quiet) {
    return !quiet && seconds > kSecondsWorthABar && ::isatty(STDERR_FILENO) == 1;
}

void ProgressBar::update(std::int64_t done) {
    if (!enabled_) return;
    // Capping done at total_ holds the result at 100 or below.
    const int percent = static_cast<int>(100 * std::min(done, total_) / total_);
    if (percent != shownPercent_) draw(percent);
}

void ProgressBar::finish() {
    if (!enabled_) return;
    if (shownPercent_ != 100) draw(100);
    std::fputc('\n', stderr);
}

void ProgressBar::draw(int percent) {
    shownPercent_ = percent;
    // Rounds down: 37% fills 37 * 40 / 100 = 14 cells.
    const int filled = percent * kBarWidth / 100;
    char bar[kBarWidth + 1];
    for (int i = 0; i < kBarWidth; ++i) bar[i] = i < filled ? '#' : '.';
    bar[kBarWidth] = '\0';
    std::fprintf(stderr, "\r%s [%s] %3d%%", label_.c_str(), bar, percent);
    std::fflush(stderr);
}

}  // namespace render
