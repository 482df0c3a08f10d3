/*
 * Streams one sound file through an effect, block by block, into a stereo output. renderInto first
 * opens the input, readies the effect and settles the format, so that most refusals come before
 * any output is registered. renderFrames then moves each block from reader to processor to writer,
 * with a check looking at the samples on either side of the effect. The results stay at temporary
 * paths until the owner of the OutputSet commits, which lets several renders share one commit.
 */
#include "commands/render_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "audio/block_processor.h"
#include "audio/channel_layout.h"
#include "audio/output_check.h"
#include "audio/output_format.h"
#include "audio/sound_file.h"
#include "cli/errors.h"
#include "files/progress_bar.h"
#include "files/safe_output.h"
#include "plugins/effect_presets.h"
#include "plugins/effect_setup.h"

namespace render {
namespace {

// Same file, by identity (so links and other spellings count too); "-" is
// standard input or output, no file.
bool sameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    // With an error code, equivalent returns false instead of throwing, so an output that does not
    // exist yet is simply not the same file.
    return a != "-" && b != "-" && std::filesystem::equivalent(a, b, error);
}

// A pipe (a FIFO, or "-") takes only a container that need not seek back to
// its header. Refused before anything is rendered.
void checkPipeOutput(const std::string& path, int format) {
    std::error_code error;
    const bool pipe = path == "-" || std::filesystem::is_fifo(path, error) || std::filesystem::is_socket(path, error);
    if (pipe && !streamsToPipe(format)) {
        throw UsageError(aboutFile(path, "is a pipe, and " + formatName(format) +
                                             " files cannot be streamed: choose one of " + streamingContainerNames() +
                                             " (by extension or --format)"));
    }
}

// Renders until the input ends; returns the frames rendered.
template <typename Sample>
std::int64_t renderFrames(SoundFileReader& reader, Effect& effect, SoundFileWriter& writer, int blockSize,
                          ProgressBar& progress, OutputCheck& inputCheck, OutputCheck& check) {
    const int channels = reader.channels();
    // The input buffer has the file's channel count, while the output is always stereo: 512 frames
    // of a mono file need 512 samples in and 1024 out.
    std::vector<Sample> input(static_cast<std::size_t>(blockSize) * channels);
    std::vector<Sample> output(static_cast<std::size_t>(blockSize) * 2);
    BlockProcessor<Sample> processor(effect, blockSize);
    // Declared after the processor, so it is destroyed before it, also when a read or write
    // throws.
    const ProcessingSession session(effect);
    std::int64_t done = 0;
    // A read of zero frames ends the loop. The last block may be short, so everything below uses
    // frames and not blockSize: 1000 frames in blocks of 512 come as 512, then 488, when the
    // reader fills its blocks.
    while (const std::int64_t frames = reader.read(input.data(), blockSize)) {
        inputCheck.look(input.data(), channels * frames);
        processor.process(input.data(), channels, output.data(), static_cast<int>(frames));
        // The checks count samples and the writer counts frames, hence the factor here and none in
        // the next call.
        check.look(output.data(), 2 * frames);
        writer.write(output.data(), frames);
        done += frames;
        progress.update(done);
    }
    return done;
}

}  // namespace

std::string renderInto(const Options& options, OutputSet& outputs) {
    // With overwrite the input may be its own output: the samples are read from the original while
    // the new ones go to a temporary path.
    if (!options.overwrite && sameFile(options.inputPath, options.outputPath))
        throw UsageError(aboutFile(options.outputPath, "output is the input file (add --overwrite to replace it)"));
    SoundFileReader reader(options.inputPath, options.rawInput);
    if (reader.channels() > 2) {
        throw RuntimeError(aboutFile(options.inputPath, "has " + std::to_string(reader.channels()) +
                                                            " channels; only mono and stereo files can be rendered"));
    }
    // The effect runs at the file's own rate, so the reader has to be open first. An empty
    // settings list makes at(0) throw.
    std::unique_ptr<Effect> effect =
        loadConfiguredEffect(options, static_cast<float>(reader.sampleRate()), options.settings.at(0));
    checkChannelLayout(*effect, reader.channels(), options.inputPath);
    // Chunk and preset are taken before any audio is processed, so they hold the state the render
    // starts from, even if the plug-in changes it while running. They are written only after the
    // audio is complete.
    const std::string chunk = options.saveChunkPath.empty() ? std::string() : chunkBytes(*effect);
    const std::string preset =
        options.savePresetPath.empty() ? std::string() : presetFileBytes(*effect, options.savePresetPath);
    const int format =
        resolveOutputFormat(options.outputFormat, reader.format(), reader.sampleRate(), options.outputPath);

    checkPipeOutput(options.outputPath, format);
    // Done before this output is added, so the cleanup cannot catch the temporary file about to be
    // used for it.
    if (options.overwrite) removeStaleTemporaries(options.outputPath);

    const SafeOutput& output = outputs.add(options.outputPath);
    // A null pointer means the file was not asked for. As with output, these must stay valid
    // across the later add.
    const SafeOutput* chunkOutput = options.saveChunkPath.empty() ? nullptr : &outputs.add(options.saveChunkPath);
    const SafeOutput* presetOutput = options.savePresetPath.empty() ? nullptr : &outputs.add(options.savePresetPath);
    SoundFileWriter writer(output.temporaryPath(), options.outputPath, format, 2, reader.sampleRate(),
                           reader.lengthKnown() ? reader.frames() : SoundFileWriter::kUnknownLength);
    // An unknown length counts as infinitely long when deciding on a progress bar; 441000 frames
    // at 44100 Hz count as 10 seconds.
    const double seconds =
        reader.lengthKnown() ? static_cast<double>(reader.frames()) / reader.sampleRate() : HUGE_VAL;
    ProgressBar progress("rendering", reader.frames(), ProgressBar::wanted(seconds, options.quiet));
    OutputCheck inputCheck, check;
    // The argument's value is ignored and only its type matters: 0.0 selects the double loop, 0.0f
    // the float one.
    const auto render = [&](auto sample) {
        return renderFrames<decltype(sample)>(reader, *effect, writer, options.blockSize, progress, inputCheck, check);
    };
    const std::int64_t done = options.precision == Precision::Double ? render(0.0) : render(0.0f);
    writer.close();
    progress.finish();
    if (chunkOutput != nullptr) writeBytes(*chunkOutput, chunk);
    if (presetOutput != nullptr) writeBytes(*presetOutput, preset);

    std::string warnings;
    if (inputCheck.nonFinite() > 0) {
        warnings += warningLine(aboutFile(options.inputPath, std::to_string(inputCheck.nonFinite()) +
                                                                 " samples of the input are not finite (NaN or "
                                                                 "infinite); the plug-in was given them as they are"));
    }
    warnings += check.warnings(options.outputPath, format);
    // The larger of the two counts is what the file promised. With 900 readable frames and 1000
    // claimed, a render of 900 is reported as short, which comparing with frames() alone would
    // miss.
    const std::int64_t expected = std::max(reader.frames(), reader.claimedFrames());
    if (reader.lengthKnown() && done != expected) {
        warnings += warningLine(aboutFile(options.inputPath, "the file says it holds " + std::to_string(expected) +
                                                                 " frames but only " + std::to_string(done) +
                                                                 " could be read (short or damaged); the output has " +
                                                                 std::to_string(done)));
    }
    return warnings;
}

void renderFile(const Options& options) {
    OutputSet outputs;
    const std::string warnings = renderInto(options, outputs);
    // If rendering or the commit throws, the warnings are not printed, so they never speak of an
    // output that was not put in place.
    outputs.commit();
    std::fputs(warnings.c_str(), stderr);
}

}  // namespace render
