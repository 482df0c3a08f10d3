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
    }
    return "?";
}

StereoSignal<double> makeSignal(SignalKind kind, std::size_t frames) {
    StereoSignal<double> signal{std::vector<double>(frames, 0.0), std::vector<double>(frames, 0.0)};
    if (kind == SignalKind::Zeros) return signal;
    const double peakDb = kind == SignalKind::Noise ? -12.0 : 0.0;
    const double peak = std::pow(10.0, peakDb / 20.0);
    std::mt19937 generator(12345);
    // Spelled out rather than uniform_real_distribution, whose algorithm
    // differs between standard libraries.
    auto draw = [&] { return static_cast<float>(peak * (double(generator()) / 2147483648.0 - 1.0)); };
    for (std::size_t i = 0; i < frames; ++i) {
        signal.left[i] = draw();
        signal.right[i] = draw();
    }
    return signal;
}

}  // namespace bench
