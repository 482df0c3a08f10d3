#include "commands/demo_signal.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace render {
namespace {

constexpr double kSeconds = 4.0;
constexpr double kBeat = 0.5;  // 120 beats per minute
constexpr double kPeak = 0.25;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// A minor, then F major, each for two seconds (Hz, pan from -1 left to 1 right).
struct Note {
    double hz;
    double pan;
};
constexpr Note kChords[2][5] = {
    {{110.00, 0.0}, {164.81, -0.5}, {220.00, 0.5}, {261.63, -0.3}, {329.63, 0.3}},
    {{87.31, 0.0}, {130.81, 0.5}, {174.61, -0.5}, {220.00, 0.3}, {261.63, -0.3}},
};

// Uniform noise in [-1, 1] from a fully specified generator; the standard
// distributions may differ between libraries, so they are not used.
class Noise {
public:
    double next() { return 2.0 * static_cast<double>(engine_() - 1) / (std::minstd_rand::modulus - 2) - 1.0; }

private:
    std::minstd_rand engine_{20240611u};
};

void addStereo(StereoSignal& signal, long frame, double value, double pan) {
    const double angle = (pan + 1.0) * std::numbers::pi / 4.0;  // equal-power pan
    signal.interleaved[2 * frame] += static_cast<float>(value * std::cos(angle));
    signal.interleaved[2 * frame + 1] += static_cast<float>(value * std::sin(angle));
}

void addChords(StereoSignal& signal) {
    const double rate = signal.sampleRate;
    const long chordFrames = signal.frames() / 2;
    for (int chord = 0; chord < 2; ++chord) {
        for (const Note& note : kChords[chord]) {
            for (long i = 0; i < chordFrames; ++i) {
                const double t = static_cast<double>(i) / rate;
                const double envelope = std::min(1.0, t / 0.02) * std::exp(-t * 0.8) * std::min(1.0, (2.0 - t) / 0.05);
                double value = 0.0;
                // A few decaying harmonics with a slow shimmer for a string-like tone.
                for (int harmonic = 1; harmonic <= 6; ++harmonic) {
                    const double shimmer = 1.0 + 0.002 * std::sin(kTwoPi * 0.7 * harmonic * t);
                    value += std::sin(kTwoPi * note.hz * harmonic * shimmer * t) / (harmonic * harmonic);
                }
                addStereo(signal, chord * chordFrames + i, 0.15 * envelope * value, note.pan);
            }
        }
    }
}

void addDrums(StereoSignal& signal, Noise& noise) {
    const double rate = signal.sampleRate;
    const long beatFrames = static_cast<long>(kBeat * rate);
    const long beats = signal.frames() / beatFrames;
    for (long beat = 0; beat < beats; ++beat) {
        const bool snare = beat % 2 == 1;
        double phase = 0.0;
        double previousNoise = 0.0;
        for (long i = 0; i < beatFrames; ++i) {
            const double t = static_cast<double>(i) / rate;
            const long frame = beat * beatFrames + i;
            const double white = noise.next();
            double centre = 0.0;
            if (snare) {
                centre = 0.5 * white * std::exp(-t / 0.06) + 0.4 * std::sin(kTwoPi * 185.0 * t) * std::exp(-t / 0.04);
            } else {
                // Kick: a sine falling from 150 Hz towards 50 Hz.
                phase += kTwoPi * (50.0 + 100.0 * std::exp(-t / 0.03)) / rate;
                centre = std::sin(phase) * std::exp(-t / 0.18);
            }
            addStereo(signal, frame, 0.5 * centre, 0.0);
            // Hi-hat on the off-beat: differenced noise is bright.
            const double offBeat = t - kBeat / 2;
            if (offBeat >= 0.0)
                addStereo(signal, frame, 0.25 * (white - previousNoise) * std::exp(-offBeat / 0.025), 0.6);
            // A soft noise floor, like a room.
            addStereo(signal, frame, 0.003 * white, -0.2);
            previousNoise = white;
        }
    }
}

}  // namespace

StereoSignal makeDemoSignal(int sampleRate) {
    StereoSignal signal;
    signal.sampleRate = sampleRate;
    signal.interleaved.assign(static_cast<std::size_t>(2 * std::lround(kSeconds * sampleRate)), 0.0f);
    Noise noise;
    addChords(signal);
    addDrums(signal, noise);
    float largest = 0.0f;
    for (const float sample : signal.interleaved) largest = std::max(largest, std::abs(sample));
    const float scale = largest > 0.0f ? static_cast<float>(kPeak) / largest : 1.0f;
    for (float& sample : signal.interleaved) sample *= scale;
    return signal;
}

}  // namespace render
