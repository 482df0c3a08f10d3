#include "files/no_clobber.h"

#include <sys/stat.h>

#include "cli/errors.h"
#include "commands/batch_command.h"
#include "files/command_files.h"

namespace render {
namespace {

// A file that writing path would replace: one that exists (through links)
// and is no device, pipe or socket.
bool replaced(const std::string& path) {
    struct stat status {};
    return path != "-" && ::stat(path.c_str(), &status) == 0 && !S_ISCHR(status.st_mode) &&
           !S_ISFIFO(status.st_mode) && !S_ISSOCK(status.st_mode);
}

}  // namespace

void refuseExistingOutputs(const Options& options) {
    if (!options.noClobber) return;
    std::vector<NamedFile> written = filesWritten(options);
    if (options.mode == Mode::Batch) {
        for (const std::string& input : options.batchInputs)
            written.push_back({"--output-dir", batchOutputPath(options.outputFolder, input, options.formatOption)});
    }
    for (const NamedFile& file : written) {
        if (replaced(file.path))
            throw UsageError(aboutFile(file.path, "exists, and --no-clobber keeps it (" + file.role + ")"));
    }
}

}  // namespace render
