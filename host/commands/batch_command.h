// --output-dir DIR INPUT...: many files rendered at once, each through an
// effect instance of its own, so that every output has the bytes a render
// of that file alone would give.
#pragma once

#include <string>
#include <vector>

#include "cli/options.h"

namespace render {

// Where INPUT goes in folder: its file name kept, with the extension of the
// container formatOption names ("flac:pcm16", or "flac" alone, gives .flac)
// when it names one. Throws UsageError for a --format planOutputFormat refuses.
std::string batchOutputPath(const std::string& folder, const std::string& input, const std::string& formatOption);

// The render of each of options.batchInputs, as the options of a single
// render (no progress bar). Throws UsageError, before anything is written,
// for an output format the options cannot make, and for outputs that would
// land on each other or on another file's input.
std::vector<Options> batchRenders(const Options& options);

// How many files to render at a time for count files: options.jobs, by default the
// processor cores this process may use, never more than the files nor than
// the open-file limit (RLIMIT_NOFILE) leaves room for.
int batchJobs(const Options& options, std::size_t count);

// The whole batch command: creates the output folder (removed again when no
// file is written), renders the files options.jobs at a time, each all or
// nothing, and says on stderr what became of each file as it ends (a line
// per file written, unless quiet; its warnings; a failed file's error,
// naming it). Returns the exit status: the worst of the files'. Throws
// UsageError and RuntimeError for what stops the whole batch.
int runBatch(const Options& options);

}  // namespace render
