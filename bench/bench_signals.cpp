#include "bench_signals.h"

#include <cmath>
#include <random>

namespace bench {

const char* signalName(SignalKind kind) {
    switch (kind) {
        case SignalKind::Noise:
            return "noise";
        case SignalKind::Zeros:
            return "zeros";
        case SignalKind::Loud:
            return "loud";
        case SignalKind::Music:
            return "music";
    }
    return "?";
}

namespace {

constexpr double kTwoPi = 6.283185307179586;

double fromDb(double db) { return std::pow(10.0, db / 20.0); }

// Uniform in [-peak, peak), the same sequence with every standard library
// (uniform_real_distribution's algorithm differs between them).
class UniformNoise {
public:
    explicit UniformNoise(double peak) : peak_(peak) {}
    double operator()() { return peak_ * (double(generator_()) / 2147483648.0 - 1.0); }

private:
    double peak_;
    std::mt19937 generator_{12345};
};

// A sine whose frequency glides between low and high and back, once every
// period seconds, up the scale as fast as down.
class SweptSine {
public:
    SweptSine(double amplitude, double low, double high, double period, double phase)
        : amplitude_(amplitude), low_(low), octaves_(std::log2(high / low)), period_(period), phase_(phase) {}
    double next(double sampleRate) {
        const double glide = 0.5 - 0.5 * std::cos(kTwoPi * time_ / period_);
        phase_ += kTwoPi * low_ * std::exp2(octaves_ * glide) / sampleRate;
        if (phase_ > kTwoPi) phase_ -= kTwoPi;
        time_ += 1.0 / sampleRate;
        return amplitude_ * std::sin(phase_);
    }

private:
    double amplitude_, low_, octaves_, period_, phase_;
    double time_ = 0.0;
};

// Every value is stored as a float, so both widths play the same numbers.
template <typename Frame>
StereoSignal<double> fill(std::size_t frames, Frame&& frame) {
    StereoSignal<double> signal{std::vector<double>(frames), std::vector<double>(frames)};
    for (std::size_t i = 0; i < frames; ++i) {
        const auto [left, right] = frame();
        signal.left[i] = static_cast<float>(left);
        signal.right[i] = static_cast<float>(right);
    }
    return signal;
}

struct Pair {
    double left, right;
};

}  // namespace

StereoSignal<double> makeSignal(SignalKind kind, std::size_t frames) {
    if (kind == SignalKind::Zeros) return {std::vector<double>(frames, 0.0), std::vector<double>(frames, 0.0)};
    if (kind == SignalKind::Music) {
        // A bass line, a middle voice and a high one, each channel its own
        // phases and glide periods, over noise 50 dB down.
        constexpr double kRate = 48000.0;
        const double level = fromDb(-12.0);
        SweptSine left[] = {{0.45 * level, 55.0, 220.0, 7.0, 0.0},
                            {0.30 * level, 220.0, 880.0, 5.0, 1.0},
                            {0.20 * level, 880.0, 3520.0, 3.0, 2.0}};
        SweptSine right[] = {{0.45 * level, 55.0, 220.0, 7.5, 0.5},
                             {0.30 * level, 220.0, 880.0, 5.5, 1.5},
                             {0.20 * level, 880.0, 3520.0, 3.5, 2.5}};
        UniformNoise hiss(0.05 * level);
        return fill(frames, [&] {
            Pair p{hiss(), hiss()};
            for (SweptSine& sine : left) p.left += sine.next(kRate);
            for (SweptSine& sine : right) p.right += sine.next(kRate);
            return p;
        });
    }
    UniformNoise noise(fromDb(kind == SignalKind::Noise ? -12.0 : 0.0));
    return fill(frames, [&] { return Pair{noise(), noise()}; });
}

}  // namespace bench
