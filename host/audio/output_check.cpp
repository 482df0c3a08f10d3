/*
 * Accumulates counts and a peak over successive calls to look, then turns the totals into warning
 * text. Samples beyond full scale are counted whatever the format; only the wording stage asks
 * whether it clips.
 */
#include "audio/output_check.h"

#include <cmath>
#include <cstdio>

#include "audio/output_format.h"
#include "cli/errors.h"

namespace render {

std::string warningLine(const std::string& what) { return std::string(kToolName) + ": warning: " + what + "\n"; }

template <typename Sample>
void OutputCheck::look(const Sample* samples, std::int64_t count) noexcept {
    for (std::int64_t i = 0; i < count; ++i) {
        const double magnitude = std::abs(static_cast<double>(samples[i]));
        // Skipped before the peak update, since one infinity would otherwise become the peak for
        // good.
        if (!std::isfinite(magnitude)) {
            ++nonFinite_;
            continue;
        }
        if (magnitude > 1.0) ++beyondFullScale_;
        if (magnitude > peak_) peak_ = magnitude;
    }
}

template void OutputCheck::look(const float*, std::int64_t) noexcept;
template void OutputCheck::look(const double*, std::int64_t) noexcept;

// A peak of 2.0 gives about +6.0; while peak_ is still 0 the result is minus infinity.
double OutputCheck::peakDecibels() const { return 20.0 * std::log10(peak_); }

std::string OutputCheck::warnings(const std::string& outputPath, int format) const {
    std::string text;
    if (nonFinite_ > 0) {
        text += warningLine(aboutFile(
            outputPath, std::to_string(nonFinite_) + " samples from the plug-in are not finite (NaN or infinite)"));
    }
    // A nonzero count implies a peak above 1.0, so the logarithm is finite and positive here.
    if (beyondFullScale_ > 0 && clipsAtFullScale(format)) {
        char peak[32];
        std::snprintf(peak, sizeof peak, "%+.1f", peakDecibels());
        text += warningLine(aboutFile(
            outputPath, std::to_string(beyondFullScale_) + " samples beyond full scale were clipped (peak " + peak +
                            " dBFS); " + formatName(format) + " cannot hold them, float or double can"));
    }
    return text;
}

}  // namespace render
