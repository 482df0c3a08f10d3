#include "files/command_files.h"

#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "cli/errors.h"

namespace render {
namespace {

// What makes two names one file: the device and inode of a file that is
// there, else those of the folder it would be made in, with its name there.
struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    std::string name;  // empty for a file that is there
    bool operator==(const Identity&) const = default;
};

// A dangling link stands for the file it names, as an output written
// through it is that file.
std::filesystem::path danglingTarget(std::filesystem::path path) {
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code error;
        if (!std::filesystem::is_symlink(path, error)) break;
        const std::filesystem::path target = std::filesystem::read_symlink(path, error);
        if (error) break;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path;
}

// Nothing when not even the folder is there: such a file is neither read
// nor written, which the command reports itself.
std::optional<Identity> identityOf(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) return Identity{status.st_dev, status.st_ino, {}};
    const std::filesystem::path target = danglingTarget(path);
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    if (::stat(folder.c_str(), &status) != 0) return std::nullopt;
    return Identity{status.st_dev, status.st_ino, target.filename().string()};
}

// "-" is standard input as INPUT and standard output as OUTPUT: the file
// each is open on, when that is a file (a pipe or terminal is read or
// written once, never replaced).
std::optional<Identity> identityOf(const NamedFile& file) {
    if (file.path != "-") return identityOf(file.path);
    struct stat status {};
    const int stream = file.role == "OUTPUT" ? STDOUT_FILENO : STDIN_FILENO;
    if (::fstat(stream, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    return Identity{status.st_dev, status.st_ino, {}};
}

bool sameFile(const NamedFile& a, const NamedFile& b) {
    const std::optional<Identity> first = identityOf(a);
    return first && first == identityOf(b);
}

// A regular file that libsndfile opens as sound.
bool isSoundFile(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) return false;
    sf_close(file);
    return true;
}

// Rewriting a file in place, which --overwrite allows: the render onto its
// input, the preset saved onto the one loaded.
bool rewrittenInPlace(const NamedFile& written, const NamedFile& read) {
    return (written.role == "OUTPUT" && read.role == "INPUT") ||
           (written.role == "--save-chunk" && read.role == "--load-chunk") ||
           (written.role == "--save-preset" && read.role == "--load-preset");
}

void add(std::vector<NamedFile>& files, const char* role, const std::string& path) {
    if (!path.empty()) files.push_back({role, path});
}

std::string sameFileMessage(const NamedFile& written, const NamedFile& other) {
    const std::string spelling = other.path == written.path ? "" : " '" + other.path + "'";
    return aboutFile(written.path, written.role + " is the same file as " + other.role + spelling +
                                       ": every file a command writes must be a file of its own");
}

}  // namespace

std::vector<NamedFile> filesRead(const Options& options) {
    std::vector<NamedFile> files;
    add(files, "INPUT", options.inputPath);
    add(files, "--load-chunk", options.loadChunkPath);
    add(files, "--load-preset", options.loadPresetPath);
    add(files, "--plugin", options.pluginPath);
    return files;
}

std::vector<NamedFile> filesWritten(const Options& options) {
    std::vector<NamedFile> files;
    add(files, "OUTPUT", options.outputPath);
    add(files, "--save-chunk", options.saveChunkPath);
    add(files, "--save-preset", options.savePresetPath);
    add(files, "--response", options.responsePath);
    add(files, "--csv", options.csvPath);
    return files;
}

void checkNotRead(const NamedFile& written, const std::vector<NamedFile>& read) {
    for (const NamedFile& input : read)
        if (sameFile(written, input)) throw UsageError(sameFileMessage(written, input));
}

void checkCommandFiles(const Options& options, const std::vector<NamedFile>& loaded) {
    const std::vector<NamedFile> read = filesRead(options);
    const std::vector<NamedFile> written = filesWritten(options);
    for (std::size_t i = 0; i < written.size(); ++i) {
        checkNotRead(written[i], loaded);
        for (const NamedFile& input : read) {
            if (!sameFile(written[i], input)) continue;
            if (rewrittenInPlace(written[i], input)) {
                if (options.overwrite) continue;
                const std::string what = written[i].role == "OUTPUT"
                                             ? "output is the input file"
                                             : written[i].role + " is the " + input.role + " file";
                throw UsageError(aboutFile(written[i].path, what + " (add --overwrite to replace it)"));
            }
            throw UsageError(sameFileMessage(written[i], input));
        }
        for (std::size_t j = 0; j < i; ++j)
            if (sameFile(written[i], written[j])) throw UsageError(sameFileMessage(written[i], written[j]));
    }
    if (options.overwrite) return;
    for (const NamedFile& file : written) {
        if (file.role != "OUTPUT" && isSoundFile(file.path)) {
            throw UsageError(aboutFile(file.path, "is a sound file, which " + file.role +
                                                      " would replace (add --overwrite to replace it)"));
        }
    }
}

}  // namespace render
