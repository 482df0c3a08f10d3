/*
 * Replays the tone chain one frame at a time in plain code, so that the value reaching each
 * library call can be stored per channel and frame. The replay and the library's runFrames set out
 * from copies of one seeded ToneChain, and their outputs are compared at the end. The arguments
 * are filled in before that comparison, so a caller may use them only when the result is true.
 */
#include "call_arguments.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "noise.h"
#include "tone_chain.h"

namespace bench {

namespace {

using namespace tonnerell3::dsp;

constexpr double kHalfPi = 1.5707963267948966;
constexpr double kOutputLimit = 0.99999;


}  // namespace

bool recordCallArguments(const StereoSignal<double>& input, const EffectSettings& settings, CallArguments& arguments,
                         std::string& error) {
    const std::size_t frames = input.frames();
    const ToneSettings tone{settings.input, settings.treble, settings.bass};
    ToneChain start;
    start.seedNoise();
    // Copied after seeding and before startBlock, because the library run below needs the same
    // untouched starting state.
    ToneChain chain = start;
    const BlockGains gains = chain.startBlock(tone, kSampleRate, kSampleRate);
    std::uint32_t* noise[2] = {&chain.noiseStateL, &chain.noiseStateR};
    const std::vector<double>* channels[2] = {&input.left, &input.right};
    std::vector<double> outputs[2];
    for (int c = 0; c < 2; ++c) {
        arguments.sine[c].resize(frames);
        arguments.arcsine[c].resize(frames);
        arguments.exponent[c].resize(frames);
        outputs[c].resize(frames);
    }

    for (std::size_t i = 0; i < frames; ++i) {
        // The two state sets take turns: stateSelect flips after each frame, so a filter reads
        // back what it wrote two frames earlier, not one.
        const int set = chain.stateSelect ? kSetALeftZ1 : kSetBLeftZ1;
        for (int c = 0; c < 2; ++c) {
            const double x = replaceTinyInput((*channels[c])[i], *noise[c]);
            const double sineArgument = std::fmax(std::fmin(x * gains.input, kHalfPi), -kHalfPi);
            const double s = std::sin(sineArgument);
            double lowPassed[2];
            FilterRecord* records[2] = {&chain.trebleFilter, &chain.bassFilter};
            for (int f = 0; f < 2; ++f) {
                FilterRecord& r = *records[f];
                double& z1 = r[set + 2 * c];
                double& z2 = r[set + 2 * c + 1];
                // The order matters: y needs the old z1, and z1 takes in the old z2 before the
                // next line overwrites it.
                const double y = r[kA0] * s + z1;
                z1 = (r[kA1] * s - r[kB1] * y) + z2;
                z2 = r[kA2] * s - r[kB2] * y;
                lowPassed[f] = y;
            }
            // The treble band is what its low-pass removed from s, while the bass band is the
            // low-pass output itself.
            const double u = lowPassed[1] * gains.bass + (s - lowPassed[0]) * gains.treble;
            const double arcsineArgument = std::fmax(std::fmin(u, kOutputLimit), -kOutputLimit);
            const double o = std::asin(arcsineArgument);
            arguments.sine[c][i] = sineArgument;
            arguments.arcsine[c][i] = arcsineArgument;
            arguments.exponent[c][i] = static_cast<double>(static_cast<float>(o));
            outputs[c][i] = o;
        }
        chain.stateSelect = !chain.stateSelect;
        stepNoise(chain.noiseStateL);
        stepNoise(chain.noiseStateR);
    }

    // The library's own 64-bit path from the same state must agree, or the
    // floor would be timing other values than the effect.
    ToneChain library = start;
    const BlockGains libraryGains = library.startBlock(tone, kSampleRate, kSampleRate);
    std::vector<double> libraryOut[2] = {std::vector<double>(frames), std::vector<double>(frames)};
    const double* in[2] = {input.left.data(), input.right.data()};
    double* out[2] = {libraryOut[0].data(), libraryOut[1].data()};
    library.runFrames(in, out, static_cast<std::int32_t>(frames), libraryGains);
    for (int c = 0; c < 2; ++c) {
        // Compares bytes, not values, so even 0.0 against -0.0 counts as a difference.
        if (std::memcmp(libraryOut[c].data(), outputs[c].data(), frames * sizeof(double)) != 0) {
            error = std::string("recorded call arguments do not reproduce the chain at ") + settings.name;
            return false;
        }
    }
    return true;
}

}  // namespace bench
