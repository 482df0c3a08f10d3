/*
 * Measures a magnitude response by playing a periodic multi-tone through an effect and comparing
 * spectra. runPeriods() feeds the stimulus in blocks and keeps the input and output of the last
 * period only; measureResponse() rejects non-finite output, transforms both periods and takes
 * their ratio at each stimulus bin. The bins are valid only for the period they were made with, so
 * the recorded length must equal the stimulus length. Silence is judged after the ratios are
 * formed, and no curve is returned if any tone is missing.
 */
#include "measure/response_measurement.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>

#include "audio/block_processor.h"
#include "audio/output_check.h"
#include "cli/errors.h"

namespace render {
namespace {

constexpr double kLowest = 20.0;
constexpr double kHighest = 20000.0;
constexpr int kPointsPerOctave = 24;
constexpr double kStimulusPeak = 0.01;  // -40 dBFS
constexpr int kSettlingPeriods = 1;
// One step of a 32-bit float at full scale (-144.5 dBFS): the 32-bit path's
// dither reaches about this level, so a tone that comes out below it is
// not there.
const double kDitherLevel = std::ldexp(1.0, -24);

// The spectrum of one real period, through FFTW.
std::vector<std::complex<double>> spectrum(const std::vector<double>& period) {
    const int n = static_cast<int>(period.size());
    const auto freeBuffer = [](void* p) { fftw_free(p); };
    // FFTW's allocators return memory aligned for its SIMD code, and that memory must go back
    // through fftw_free, hence the custom deleter.
    std::unique_ptr<double, decltype(freeBuffer)> in(fftw_alloc_real(n), freeBuffer);
    // A real transform of n samples has only n / 2 + 1 distinct bins; the rest mirror them.
    std::unique_ptr<fftw_complex, decltype(freeBuffer)> out(fftw_alloc_complex(n / 2 + 1), freeBuffer);
    // FFTW_ESTIMATE plans without running trial transforms. The data is still copied in after
    // planning, the order that stays correct with planner flags that overwrite the arrays.
    const fftw_plan plan = fftw_plan_dft_r2c_1d(n, in.get(), out.get(), FFTW_ESTIMATE);
    std::copy(period.begin(), period.end(), in.get());
    fftw_execute(plan);
    fftw_destroy_plan(plan);
    std::vector<std::complex<double>> bins(static_cast<std::size_t>(n / 2 + 1));
    for (std::size_t k = 0; k < bins.size(); ++k) bins[k] = {out.get()[k][0], out.get()[k][1]};
    return bins;
}

// Runs the stimulus through the effect for the settling periods and one
// more; returns what went in and what came out in that last period, as the
// effect saw and produced them at its own sample width.
template <typename Sample>
void runPeriods(Effect& effect, int blockSize, const std::vector<double>& stimulus, std::vector<double>& in,
                std::vector<double>& out) {
    const int period = static_cast<int>(stimulus.size());
    std::vector<Sample> input(static_cast<std::size_t>(blockSize));
    // Two interleaved channels per frame, while the input is mono.
    std::vector<Sample> output(static_cast<std::size_t>(blockSize) * 2);
    BlockProcessor<Sample> processor(effect, blockSize);
    // Declared after the processor, so it is destroyed first: the effect is switched off while the
    // processor still exists, also when process() throws.
    const ProcessingSession session(effect);
    const long total = static_cast<long>(period) * (kSettlingPeriods + 1);
    // With a period of 65536 and one settling period, total is 131072 and frames from 65536 on are
    // recorded. The test is made per frame because a block may straddle that boundary.
    const long measured = total - period;
    in.assign(stimulus.size(), 0.0);
    out.assign(stimulus.size(), 0.0);
    for (long start = 0; start < total; start += blockSize) {
        // The last block is shorter when the block size does not divide the total.
        const int frames = static_cast<int>(std::min<long>(blockSize, total - start));
        for (int i = 0; i < frames; ++i) input[i] = static_cast<Sample>(stimulus[(start + i) % period]);
        processor.process(input.data(), 1, output.data(), frames);
        for (int i = 0; i < frames; ++i) {
            const long n = start + i;
            if (n < measured) continue;
            // Taken after the conversion to Sample, so rounding the stimulus to float is part of
            // the reference and not counted as the effect's response.
            in[n - measured] = static_cast<double>(input[i]);
            // Even positions hold the left channel.
            out[n - measured] = static_cast<double>(output[2 * i]);
        }
    }
}

}  // namespace

MultiTone responseStimulus(double sampleRate) {
    // The factor 0.49 keeps the top tone under half the rate: at 32000 Hz the tones end at 15680
    // Hz, while at 48000 Hz the 20 kHz limit applies.
    return makeMultiTone(sampleRate, kLowest, std::min(kHighest, 0.49 * sampleRate), kPointsPerOctave, kStimulusPeak);
}

ResponseCurve measureResponse(Effect& effect, const MultiTone& stimulus, double sampleRate, int blockSize,
                              Precision precision) {
    std::vector<double> in;
    std::vector<double> out;
    if (precision == Precision::Double) {
        runPeriods<double>(effect, blockSize, stimulus.samples, in, out);
    } else {
        runPeriods<float>(effect, blockSize, stimulus.samples, in, out);
    }
    OutputCheck check;
    // Checked before the transform, because a single NaN would spread to every bin and hide how
    // many samples were bad.
    check.look(out.data(), static_cast<std::int64_t>(out.size()));
    if (check.nonFinite() > 0) {
        throw RuntimeError(aboutFile(effect.path(), "plug-in output holds " + std::to_string(check.nonFinite()) +
                                                        " samples that are not finite (NaN or infinite): no response"
                                                        " to measure"));
    }
    const std::vector<std::complex<double>> input = spectrum(in);
    const std::vector<std::complex<double>> output = spectrum(out);
    ResponseCurve curve;
    int silent = 0;
    bool heard = false;
    for (const int bin : stimulus.bins) {
        curve.frequencies.push_back(bin * sampleRate / stimulus.period);
        // Both spectra have the same unnormalised scale, which cancels in the ratio: half the
        // input's magnitude gives about -6.02 dB. An output bin of exactly zero gives minus
        // infinity, which the next line counts as silent.
        curve.decibels.push_back(20.0 * std::log10(std::abs(output[bin]) / std::abs(input[bin])));
        if (!std::isfinite(curve.decibels.back())) ++silent;
        // A tone's amplitude is twice its bin's magnitude over the period.
        heard = heard || 2.0 * std::abs(output[bin]) / stimulus.period >= kDitherLevel;
    }
    // Tested before the count of silent tones, since an all-zero output meets both conditions and
    // should get the message about the whole output. One tone at or above the dither level is
    // enough to pass.
    if (!heard) {
        throw RuntimeError(aboutFile(effect.path(), "plug-in output is silent: every measured frequency comes out"
                                                    " below -144 dBFS (dither, at most): no response to plot"));
    }
    if (silent > 0) {
        throw RuntimeError(aboutFile(effect.path(), "plug-in output is silent at " + std::to_string(silent) + " of " +
                                                        std::to_string(stimulus.bins.size()) +
                                                        " measured frequencies: no response to plot"));
    }
    return curve;
}

}  // namespace render
