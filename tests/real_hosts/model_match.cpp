#include "model_match.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <vector>

namespace realhosts {
namespace {

struct Reference {
    std::vector<double> left, right;
};

std::size_t countSignalFrames(const StereoSignal& signal) {
    std::size_t n = signal.frames();
    while (n > 0 && signal.left[n - 1] == 0.0f && signal.right[n - 1] == 0.0f) --n;
    return n;
}

// The model's 64-bit chain on the widened float samples: exactly the value the
// 32-bit path holds before it adds the dither.
Reference modelOutput(const StereoSignal& signal, std::size_t frames, const model::Settings& settings) {
    std::vector<double> inL(signal.left.begin(), signal.left.begin() + long(frames));
    std::vector<double> inR(signal.right.begin(), signal.right.begin() + long(frames));
    Reference out{std::vector<double>(frames), std::vector<double>(frames)};
    model::State state;
    model::process<double>(state, settings, inL.data(), inR.data(), out.left.data(), out.right.data(), int(frames));
    return out;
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

// The shift with the smallest largest difference over a probe stretch.
long findOffset(const Reference& ref, const StereoSignal& render, std::size_t from, std::size_t to, long maxShift) {
    long best = 0;
    double bestDifference = std::numeric_limits<double>::infinity();
    for (long shift = -maxShift; shift <= maxShift; ++shift) {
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
    const Reference ref = modelOutput(signal, frames, settings);
    const std::size_t probeEnd = std::min(frames, options.settle + 4096);
    result.offset = findOffset(ref, render, options.settle, probeEnd, options.maxShift);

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

}  // namespace realhosts
