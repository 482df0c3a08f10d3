/*
 * Renders one sound file through an effect. renderFile checks the paths, opens the input and
 * configures the effect at its sample rate; renderFrames then reads, processes and writes block by
 * block in the chosen precision. Output goes to a temporary path and is committed only after the
 * writer closes, so an exception midway skips the commit.
 */
#include "render_file.h"

#include <filesystem>
#include <vector>

#include "block_processor.h"
#include "effect_setup.h"
#include "errors.h"
#include "interruption.h"
#include "output_format.h"
#include "progress_bar.h"
#include "safe_output.h"
#include "sound_file.h"

namespace render {
namespace {

// Same file, by identity (so links and other spellings count too).
bool sameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    // With an error_code, a failed comparison, such as for an output that does not exist yet,
    // returns false instead of throwing.
    return std::filesystem::equivalent(a, b, error);
}

template <typename Sample>
void renderFrames(SoundFileReader& reader, LoadedEffect& effect, SoundFileWriter& writer, int blockSize,
                  ProgressBar& progress) {
    const int channels = reader.channels();
    std::vector<Sample> input(static_cast<std::size_t>(blockSize) * channels);
    // Two channels whatever the input has, matching the writer's channel count.
    std::vector<Sample> output(static_cast<std::size_t>(blockSize) * 2);
    BlockProcessor<Sample> processor(effect.aeffect(), blockSize);
    // Declared after the processor, so it is destroyed first, also when an exception leaves the
    // loop.
    const ProcessingSession session(effect);
    std::int64_t done = 0;
    // The last block may be shorter, so frames, not blockSize, is passed on.
    while (const std::int64_t frames = reader.read(input.data(), blockSize)) {
        processor.process(input.data(), channels, output.data(), static_cast<int>(frames));
        writer.write(output.data(), frames);
        done += frames;
        progress.update(done);
        stopIfInterrupted();
    }
}

}  // namespace

void renderFile(const Options& options) {
    if (!options.overwrite && sameFile(options.inputPath, options.outputPath))
        throw UsageError(aboutFile(options.outputPath, "output is the input file (add --overwrite to replace it)"));
    SoundFileReader reader(options.inputPath);
    if (reader.channels() > 2) {
        throw RuntimeError(aboutFile(options.inputPath, "has " + std::to_string(reader.channels()) +
                                                            " channels; only mono and stereo files can be rendered"));
    }
    std::unique_ptr<LoadedEffect> effect =
        loadConfiguredEffect(options, static_cast<float>(reader.sampleRate()), options.settings.at(0));
    // Taken before rendering, so it holds the configured state, not one changed by processing.
    const std::string chunk = options.saveChunkPath.empty() ? std::string() : chunkBytes(*effect);

    const int format = options.outputFormat.value_or(defaultOutputFormat(reader.format()));
    SafeOutput output(options.outputPath);
    SoundFileWriter writer(output.temporaryPath(), options.outputPath, format, 2, reader.sampleRate());
    const double seconds = static_cast<double>(reader.frames()) / reader.sampleRate();
    ProgressBar progress("rendering", reader.frames(), ProgressBar::wanted(seconds, options.quiet));
    if (options.precision == Precision::Double) {
        renderFrames<double>(reader, *effect, writer, options.blockSize, progress);
    } else {
        renderFrames<float>(reader, *effect, writer, options.blockSize, progress);
    }
    // Closing comes first, so that commit() finds a finished file.
    writer.close();
    output.commit();
    progress.finish();
    if (!options.saveChunkPath.empty()) writeFileSafely(options.saveChunkPath, chunk);
}

}  // namespace render
