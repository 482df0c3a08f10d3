// A one-line progress bar on stderr for long renders. Shown only when
// stderr is a terminal, the work is long enough to wait for, and the user
// has not asked for quiet. It fits the terminal's width at every redraw
// and never wraps: "rendering [#####.....]  50%", the bar at most 40
// cells, left out when even one cell does not fit.
#pragma once

#include <cstdint>
#include <string>

namespace render {

class ProgressBar {
public:
    // A bar for total units of work named label; enabled decides whether
    // anything is drawn at all. Without a total (0) the line counts the
    // frames done instead: "rendering 1310720 frames".
    ProgressBar(std::string label, std::int64_t total, bool enabled);
    // Clears the line if the bar was drawn and not finished.
    ~ProgressBar();

    // Redraws when the shown percentage changes.
    void update(std::int64_t done);
    // Draws 100 % and ends the line.
    void finish();

    // Whether a render of this many seconds gets a bar: stderr is a
    // terminal, not quiet, and longer than a few seconds.
    static bool wanted(double seconds, bool quiet);

    // Cells of the bar for a terminal of that many columns and a label of
    // that length: 0 to 40.
    static int barWidth(int columns, std::size_t labelLength);

private:
    void draw(int percent);
    void drawCount(std::int64_t done);

    std::string label_;
    std::int64_t total_;
    bool counting_;  // no total: frames done, not a percentage
    bool enabled_;
    std::int64_t shownCount_ = 0;
    int shownPercent_ = -1;
};

}  // namespace render
