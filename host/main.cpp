// tonnerell3-render: renders sound files through a VST 2.4, LV2, VST3 or CLAP effect, lists
// what the effect says about itself, and measures and plots its response.
#include <cstdio>
#include <exception>
#include <iostream>

#include "cli/default_plugin.h"
#include "cli/errors.h"
#include "cli/options.h"
#include "cli/usage_text.h"
#include "commands/batch_command.h"
#include "commands/demo_command.h"
#include "commands/list_command.h"
#include "commands/render_file.h"
#include "commands/response_command.h"
#include "files/command_files.h"
#include "files/no_clobber.h"
#include "files/safe_output.h"
#include "files/signal_cleanup.h"
#include "plugins/effect_presets.h"
#include "plugins/effect_setup.h"

namespace {

// Writes the effect's chunk, its preset file or both without rendering. Both are gathered in the
// output set before the single commit(), so an exception while loading the effect or taking its
// bytes means commit() is not reached. An empty settings list makes at(0) throw, which main()
// reports as a runtime error.
void saveChunkOnly(const render::Options& options) {
    const std::unique_ptr<render::Effect> effect =
        render::loadConfiguredEffect(options, render::kDefaultSampleRate, options.settings.at(0));
    render::OutputSet outputs;
    if (!options.saveChunkPath.empty()) outputs.addBytes(options.saveChunkPath, render::chunkBytes(*effect));
    if (!options.savePresetPath.empty())
        outputs.addBytes(options.savePresetPath, render::presetFileBytes(*effect, options.savePresetPath));
    outputs.commit();
}

// Runs the command; returns its exit status when it ends without throwing.
int run(render::Options options) {
    if (options.mode == render::Mode::Help) {
        std::cout << render::usageText();
        return 0;
    }
    if (options.mode == render::Mode::Version) {
        std::cout << render::kToolName << " " << TONNERELL3_VERSION << "\n";
        return 0;
    }
    // What loading the plug-in reads (a bundle's module, Turtle files and
    // binary, or the default plug-in) is an input of the command too.
    const bool byDefault = options.pluginPath.empty();
    const std::string plugin = byDefault ? render::findDefaultPlugin() : options.pluginPath;
    std::vector<render::NamedFile> loaded;
    const bool writes = options.mode == render::Mode::Batch || !render::filesWritten(options).empty();
    for (const std::string& file : writes ? render::pluginFiles(plugin) : std::vector<std::string>{})
        loaded.push_back({byDefault ? "the default plug-in" : "--plugin", file});
    // --no-clobber first: a file it keeps is refused in its words, never
    // with a hint to add --overwrite, which cannot be given with it.
    render::refuseExistingOutputs(options);
    render::checkCommandFiles(options, loaded);
    if (options.mode == render::Mode::Batch)
        for (const render::Options& one : render::batchRenders(options)) render::checkNotRead({"OUTPUT", one.outputPath}, loaded);
    options.pluginPath = plugin;
    switch (options.mode) {
        case render::Mode::Render:
            render::renderFile(options);
            break;
        case render::Mode::SaveChunkOnly:
            saveChunkOnly(options);
            break;
        case render::Mode::List:
            render::runList(options, std::cout);
            break;
        case render::Mode::Response:
            render::runResponse(options, std::cout);
            break;
        case render::Mode::Demo:
            render::runDemo(options, std::cout);
            break;
        case render::Mode::Batch:
            return render::runBatch(options);
        case render::Mode::Help:
        case render::Mode::Version:
            break;
    }
    return 0;
}

// Flushes standard output first, so that what the command has already printed comes before the
// message when both go to the same terminal.
int fail(const char* message, int status) {
    std::cout.flush();
    std::fprintf(stderr, "%s: %s\n", render::kToolName, message);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        render::watchForSignals();
        const int status = run(render::parseOptions(argc, argv));
        std::cout.flush();
        // The flush forces buffered text out, so a failed write, such as to a full disk, shows in
        // the stream state here instead of being lost behind a zero status.
        if (!std::cout) return fail("cannot write to standard output", render::kExitRuntimeError);
        return status;
    } catch (const render::UsageError& error) {
        // Handlers are tried in order, so this one stands before the general one to keep the
        // separate status for usage errors.
        return fail(error.what(), render::kExitUsageError);
    } catch (const std::exception& error) {
        return fail(error.what(), render::kExitRuntimeError);
    }
}
