#include "model_match.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <sstream>
#include <vector>

namespace realhosts {
namespace {

// Compared through memcpy rather than std::bit_cast, which Debian 11's GCC 10
// lacks (scripts/test-debian11.sh builds this there).
bool sameFloatBits(float a, float b) {
    std::uint32_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

struct Reference {
    std::vector<double> left, right;
};

std::size_t countSignalFrames(const StereoSignal& signal) {
    std::size_t n = signal.frames();
    while (n > 0 && signal.left[n - 1] == 0.0f && signal.right[n - 1] == 0.0f) --n;
    return n;
}

// The model's 64-bit chain on the widened float samples: exactly the value the
// 32-bit path holds before it adds the dither. With `later`, the frames from
// `switchFrame` on run in a second call at those settings.
Reference modelOutput(const StereoSignal& signal, std::size_t frames, const model::Settings& settings,
                      const model::Settings* later = nullptr, std::size_t switchFrame = 0) {
    std::vector<double> inL(signal.left.begin(), signal.left.begin() + long(frames));
    std::vector<double> inR(signal.right.begin(), signal.right.begin() + long(frames));
    Reference out{std::vector<double>(frames), std::vector<double>(frames)};
    model::State state;
    const std::size_t first = later != nullptr ? switchFrame : frames;
    model::process<double>(state, settings, inL.data(), inR.data(), out.left.data(), out.right.data(), int(first));
    if (later != nullptr)
        model::process<double>(state, *later, inL.data() + first, inR.data() + first, out.left.data() + first,
                               out.right.data() + first, int(frames - first));
    return out;
}

// The first frame at which either channel's magnitude exceeds `bound`, or the
// length when none does.
template <typename Channels>
long firstAbove(const Channels& channels, double bound) {
    for (std::size_t i = 0; i < channels.left.size(); ++i)
        if (std::fabs(channels.left[i]) > bound || std::fabs(channels.right[i]) > bound) return long(i);
    return long(channels.left.size());
}

double largestDifference(const Reference& ref, const StereoSignal& render, long offset, std::size_t from,
                         std::size_t to) {
    double largest = 0.0;
    for (std::size_t i = from; i < to; ++i) {
        const long j = long(i) + offset;
        if (j < 0 || j >= long(render.frames())) return std::numeric_limits<double>::infinity();
        largest = std::max({largest, std::fabs(render.left[j] - ref.left[i]), std::fabs(render.right[j] - ref.right[i])});
    }
    return largest;
}

// The shift within `maxShift` of `centre` with the smallest largest
// difference over a probe stretch.
long findOffset(const Reference& ref, const StereoSignal& render, std::size_t from, std::size_t to, long centre,
                long maxShift) {
    long best = centre;
    double bestDifference = std::numeric_limits<double>::infinity();
    for (long shift = centre - maxShift; shift <= centre + maxShift; ++shift) {
        const double d = largestDifference(ref, render, shift, from, to);
        if (d < bestDifference) {
            bestDifference = d;
            best = shift;
        }
    }
    return best;
}

void noteFailure(MatchResult& result, const char* region, std::size_t frame, int channel, double host, double expected) {
    ++result.failures;
    if (!result.firstFailure.empty()) return;
    std::ostringstream text;
    text.precision(9);
    text << region << " frame " << frame << (channel == 0 ? " left" : " right") << ": host " << host << ", model "
         << expected;
    result.firstFailure = text.str();
}

// One float step at the exponent the dither uses for `o`.
double floatStep(double o) {
    int e = 0;
    std::frexp(double(float(o)), &e);
    return std::ldexp(1.0, e - 24);
}

// The largest difference one 32-bit output sample may show from the pre-dither
// value `o`: the dither's reach at o's exponent plus half a float step.
double ditherBound(double o) {
    int e = 0;
    std::frexp(double(float(o)), &e);
    const double reach = std::ldexp(2147483648.0 * 5.5e-36, e + 62) * (1.0 + 1e-12);
    const float outer = float(std::fabs(o) + reach);
    const double halfStep = 0.5 * (double(std::nextafter(outer, std::numeric_limits<float>::infinity())) - outer);
    return reach + halfStep;
}

// The first frame from `from` on whose render samples lie outside the dither
// bound of `ref`, or `ref`'s length when none does.
std::size_t firstMismatch(const Reference& ref, const StereoSignal& render, long offset, std::size_t from) {
    for (std::size_t i = from; i < ref.left.size(); ++i) {
        const long j = long(i) + offset;
        if (j < 0 || j >= long(render.frames())) return i;
        if (!(std::fabs(render.left[j] - ref.left[i]) <= ditherBound(ref.left[i])) ||
            !(std::fabs(render.right[j] - ref.right[i]) <= ditherBound(ref.right[i])))
            return i;
    }
    return ref.left.size();
}

// A host applies new settings at the start of a processing call, at or
// before the first frame that leaves the old settings' bound; the latest
// such frame whose switch explains the rest of the render is the change.
// Returns `frames` when the render never leaves the old settings.
constexpr std::size_t kLongestCall = 8192;
std::size_t findChange(const StereoSignal& signal, std::size_t frames, const model::Settings& settings,
                       const model::Settings& later, const Reference& before, const StereoSignal& render, long offset,
                       std::size_t from) {
    const std::size_t departure = firstMismatch(before, render, offset, from);
    if (departure == frames) return frames;
    for (std::size_t k = departure; k >= from && k + kLongestCall > departure; --k) {
        const Reference switched = modelOutput(signal, frames, settings, &later, k);
        if (firstMismatch(switched, render, offset, k) == frames) return k;
        if (k == 0) break;
    }
    return departure;
}

}  // namespace

MatchResult matchModel(const StereoSignal& signal, const StereoSignal& render, model::Settings settings,
                       const MatchOptions& options) {
    settings.sampleRate = float(signal.sampleRate);
    MatchResult result;
    result.signalFrames = countSignalFrames(signal);
    const std::size_t frames = result.signalFrames;
    if (frames <= options.settle) {
        result.failures = 1;
        result.firstFailure = "the signal is no longer than its settling stretch";
        return result;
    }
    Reference ref = modelOutput(signal, frames, settings);
    const std::size_t probeEnd = std::min(frames, options.settle + 4096);
    const long centre = options.alignOnSignal ? firstAbove(render, options.leadInBound) -
                                                    firstAbove(ref, options.leadInBound)
                                              : 0;
    result.offset = findOffset(ref, render, options.settle, probeEnd, centre, options.maxShift);
    if (options.changedTo) {
        model::Settings later = *options.changedTo;
        later.sampleRate = settings.sampleRate;
        const std::size_t change =
            findChange(signal, frames, settings, later, ref, render, result.offset, probeEnd);
        if (change == frames) {
            ++result.failures;
            result.firstFailure = "the render holds the first settings to the end: the change never arrived";
        } else {
            result.changeFrame = long(change);
            ref = modelOutput(signal, frames, settings, &later, change);
        }
    }

    for (std::size_t i = 0; i < frames; ++i) {
        const long j = long(i) + result.offset;
        if (j < 0 || j >= long(render.frames())) {
            if (i >= options.settle) noteFailure(result, "missing", i, 0, 0.0, ref.left[i]);
            continue;
        }
        const double host[2] = {render.left[j], render.right[j]};
        const double expected[2] = {ref.left[i], ref.right[i]};
        for (int c = 0; c < 2; ++c) {
            const double difference = std::fabs(host[c] - expected[c]);
            if (i < options.settle) {
                result.largestSettle = std::max(result.largestSettle, difference);
                if (!(difference <= options.settleBound)) noteFailure(result, "settling", i, c, host[c], expected[c]);
                continue;
            }
            result.largestSteps = std::max(result.largestSteps, difference / floatStep(expected[c]));
            const double share = difference / ditherBound(expected[c]);
            result.largestShare = std::max(result.largestShare, share);
            if (!(share <= 1.0)) noteFailure(result, "signal", i, c, host[c], expected[c]);
        }
        if (i >= options.settle) ++result.checked;
    }
    for (long j = 0; j < std::min(result.offset, long(render.frames())); ++j) {
        const double magnitude = std::max(std::fabs(render.left[j]), std::fabs(render.right[j]));
        result.largestLeadIn = std::max(result.largestLeadIn, magnitude);
        if (!(magnitude <= options.leadInBound)) noteFailure(result, "lead-in", std::size_t(j), 0, magnitude, 0.0);
    }
    return result;
}

std::size_t countSameBits(const StereoSignal& render, long offset, const StereoSignal& other, std::size_t frames) {
    std::size_t same = 0;
    for (std::size_t i = 0; i < std::min(frames, other.frames()); ++i) {
        const long j = long(i) + offset;
        if (j < 0 || j >= long(render.frames())) continue;
        same += sameFloatBits(render.left[j], other.left[i]);
        same += sameFloatBits(render.right[j], other.right[i]);
    }
    return same;
}

}  // namespace realhosts
