#include "commands/batch_command.h"

#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "cli/errors.h"
#include "commands/render_file.h"
#include "files/safe_output.h"
#include "files/signal_cleanup.h"
#include "plugins/effect_setup.h"

namespace render {
namespace {

// What became of one file: its exit status and the lines to show.
struct Outcome {
    int status = 0;
    std::string lines;
};

// A message about a file, naming it first unless the message already does.
std::string namingInput(const std::string& input, const std::string& message) {
    if (message.compare(0, input.size() + 1, input + ":") == 0) return message;
    return aboutFile(input, message);
}

std::string errorLine(const std::string& input, const std::string& message) {
    return std::string(kToolName) + ": " + namingInput(input, message) + "\n";
}

Outcome renderOne(const Options& options) {
    Outcome outcome;
    try {
        OutputSet outputs;
        const std::string warnings = renderInto(options, outputs);
        outputs.commit();
        outcome.lines = warnings;
    } catch (const UsageError& error) {
        outcome = {kExitUsageError, errorLine(options.inputPath, error.what())};
    } catch (const std::exception& error) {
        outcome = {kExitRuntimeError, errorLine(options.inputPath, error.what())};
    } catch (...) {
        outcome = {kExitRuntimeError, errorLine(options.inputPath, "unknown failure")};
    }
    return outcome;
}

// A file's identity (device and inode, through links), when it exists.
std::optional<std::pair<dev_t, ino_t>> identity(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    return std::pair{status.st_dev, status.st_ino};
}

// Files a job holds open at a time (its input, a second look at a WAV
// input's header, its output's temporary file and lock), with room to spare.
constexpr long kFilesPerJob = 4;
// Kept free beside the jobs' files: loading a plug-in reads its files.
constexpr long kSpareFiles = 8;

// The most jobs the open-file limit (RLIMIT_NOFILE) leaves room for, beside
// the files the tool holds already; at least one.
long jobsTheFileLimitAllows() {
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kMostJobs;
    long open = 0;
    std::error_code error;
    for (auto it = std::filesystem::directory_iterator("/proc/self/fd", error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error))
        ++open;
    const long free = static_cast<long>(limit.rlim_cur) - open - kSpareFiles;
    return std::max(1L, free / kFilesPerJob);
}

int usableCores() {
    cpu_set_t cores;
    if (::sched_getaffinity(0, sizeof cores, &cores) == 0) return std::max(1, CPU_COUNT(&cores));
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace

std::string batchOutputPath(const std::string& folder, const std::string& input, const std::string& formatOption) {
    std::filesystem::path name = std::filesystem::path(input).filename();
    // The container --format names ("flac:pcm16", or "flac" alone), as an
    // output without an extension would take it.
    const OutputFormatPlan plan = planOutputFormat(formatOption, "");
    if (plan.container != 0) name.replace_extension(plan.name);
    return (std::filesystem::path(folder) / name).string();
}

std::vector<Options> batchRenders(const Options& options) {
    std::vector<Options> renders;
    std::map<std::string, std::string> inputOf;  // output path -> the input written there
    for (const std::string& input : options.batchInputs) {
        if (std::filesystem::path(input).filename().empty())
            throw UsageError("INPUT '" + input + "': names a folder, not a file");
        Options single = options;
        single.mode = Mode::Render;
        single.batchInputs.clear();
        single.inputPath = input;
        single.outputPath = batchOutputPath(options.outputFolder, input, options.formatOption);
        single.outputFormat = planOutputFormat(options.formatOption, single.outputPath);
        single.quiet = true;  // many files at once: a line per file instead of bars
        const auto [other, added] = inputOf.emplace(single.outputPath, input);
        if (!added) {
            throw UsageError("INPUT '" + other->second + "' and INPUT '" + input + "' would both be written to " +
                             single.outputPath);
        }
        renders.push_back(std::move(single));
    }
    // Another job reads every other input while this one writes.
    std::map<std::pair<dev_t, ino_t>, std::size_t> inputs;
    for (std::size_t i = 0; i < renders.size(); ++i)
        if (const auto file = identity(renders[i].inputPath)) inputs.emplace(*file, i);
    for (std::size_t i = 0; i < renders.size(); ++i) {
        const auto file = identity(renders[i].outputPath);
        const auto found = file ? inputs.find(*file) : inputs.end();
        if (found != inputs.end() && found->second != i) {
            throw UsageError("the output of INPUT '" + renders[i].inputPath + "', " + renders[i].outputPath +
                             ", is INPUT '" + renders[found->second].inputPath + "' of the same batch");
        }
    }
    return renders;
}

int batchJobs(const Options& options, std::size_t count) {
    const long wanted = std::min<long>(options.jobs > 0 ? options.jobs : usableCores(), jobsTheFileLimitAllows());
    return static_cast<int>(std::clamp<std::size_t>(count, 1, static_cast<std::size_t>(wanted)));
}

// Before any work, what the command line asks of the plug-in (its
// parameters, presets, precision) is tried once on an instance of its own:
// a refusal there is the command's, not each file's. A failure to load is
// left to each file to report, as it may depend on the file (its rate).
void refuseOnceWhatThePluginCannotDo(const Options& options) {
    try {
        loadConfiguredEffect(options, kDefaultSampleRate, options.settings.at(0));
    } catch (const UsageError&) {
        throw;
    } catch (const std::exception&) {
    }
}

int runBatch(const Options& options) {
    const std::vector<Options> renders = batchRenders(options);
    refuseFileWhereFolderGoes(options.outputFolder);
    refuseOnceWhatThePluginCannotDo(options);
    OutputSet folder;  // commits nothing itself: keeps the folder once a file is in it
    folder.createFolder(options.outputFolder);

    std::atomic<std::size_t> next{0};
    std::mutex reporting;  // one file's lines at a time, and the tallies
    std::size_t finished = 0, written = 0;
    int worst = 0;
    const auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < renders.size();) {
            const Outcome outcome = renderOne(renders[i]);
            const std::lock_guard<std::mutex> lock(reporting);
            ++finished;
            std::string lines;
            if (outcome.status == 0) {
                ++written;
                if (!options.quiet) {
                    lines = std::string(kToolName) + ": [" + std::to_string(finished) + "/" +
                            std::to_string(renders.size()) + "] " + renders[i].inputPath + " -> " +
                            renders[i].outputPath + "\n";
                }
            }
            lines += outcome.lines;
            const std::lock_guard<std::recursive_mutex> writing(standardErrorLock());
            std::fputs(lines.c_str(), stderr);
            worst = std::max(worst, outcome.status);
        }
    };
    {
        std::vector<std::jthread> helpers;  // joined when the scope ends, even when one cannot start
        {
            // Helpers start with signals held and take them once registered,
            // so that the handler stops every thread that may write.
            const SignalsHeld starting;
            for (int j = 1; j < batchJobs(options, renders.size()); ++j) {
                try {
                    helpers.emplace_back([&work, mask = starting.previous()] {
                        const OutputThread registered(mask);
                        work();
                    });
                } catch (const std::system_error&) {
                    break;  // the system gives no more threads: the ones started do the work
                }
            }
        }
        const OutputThread registered;
        work();
    }
    if (written > 0) folder.commit();
    return worst;
}

}  // namespace render
