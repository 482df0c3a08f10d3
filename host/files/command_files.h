// The files one command reads and writes, checked before any work is done:
// no output may be one of the inputs or another output (whatever the
// spelling, through links too), and the side outputs never replace a sound
// file unless asked to.
#pragma once

#include <string>
#include <vector>

#include "cli/options.h"

namespace render {

// A file the command names, with the option (or operand) that names it.
struct NamedFile {
    std::string role;  // "INPUT", "--save-chunk", ...
    std::string path;
};

// The files options reads (a plug-in named by --plugin among them) and
// writes; names left empty are not included.
std::vector<NamedFile> filesRead(const Options& options);
std::vector<NamedFile> filesWritten(const Options& options);

// Throws UsageError naming both roles when an output is the same file as
// an input (loaded among them: the files loading the plug-in reads) or as
// another output; OUTPUT onto INPUT and --save-chunk onto --load-chunk are
// allowed with --overwrite, a file rewritten in place. Throws UsageError
// when --save-chunk, --response or --csv would replace a sound file
// libsndfile reads, unless --overwrite. Reads nothing but the files' kinds
// and headers; any thread.
void checkCommandFiles(const Options& options, const std::vector<NamedFile>& loaded);

// Throws UsageError naming both when written is one of the files read.
void checkNotRead(const NamedFile& written, const std::vector<NamedFile>& read);

}  // namespace render
