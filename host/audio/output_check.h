// What the tool notices about the samples an effect hands back: samples that
// are not finite, and samples beyond full scale with the largest magnitude,
// for the warnings after a render.
#pragma once

#include <cstdint>
#include <string>

namespace render {

// A warning: something the user should know about a command that still
// succeeded, as one line for stderr ("tonnerell3-render: warning: WHAT").
// Never silenced by --quiet.
std::string warningLine(const std::string& what);

class OutputCheck {
public:
    // Looks at count interleaved samples. Allocates nothing.
    template <typename Sample>
    void look(const Sample* samples, std::int64_t count) noexcept;

    std::int64_t nonFinite() const { return nonFinite_; }
    std::int64_t beyondFullScale() const { return beyondFullScale_; }
    // Largest finite magnitude seen, in dB relative to full scale.
    double peakDecibels() const;

    // The warnings for a file of format written at outputPath, one line
    // each, empty when there is nothing to say: non-finite samples, and
    // clipped ones when the format clips.
    std::string warnings(const std::string& outputPath, int format) const;

private:
    std::int64_t nonFinite_ = 0;
    std::int64_t beyondFullScale_ = 0;
    double peak_ = 0.0;
};

}  // namespace render
