#include "files/safe_output.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "cli/errors.h"
#include "files/signal_cleanup.h"

namespace render {
namespace {

std::string systemError() { return std::strerror(errno); }

// The permissions a plain new file gets under the process's umask; mkstemp
// itself makes files private. The umask can only be read by setting it, so
// it is read once: threads of a batch would otherwise see each other's 0.
mode_t newFileMode() {
    static const mode_t mask = [] {
        const mode_t current = ::umask(0);
        ::umask(current);
        return current;
    }();
    return static_cast<mode_t>(0666 & ~mask);
}

// The path a chain of symbolic links ends at, whether or not a file is
// there; path itself when it is no link. Throws RuntimeError naming shown
// for a loop (or a chain longer than the system follows).
std::filesystem::path followLinks(std::filesystem::path path, const std::string& shown) {
    for (int hops = 0; hops <= 40; ++hops) {
        std::error_code error;
        if (!std::filesystem::is_symlink(path, error)) return path;
        const std::filesystem::path target = std::filesystem::read_symlink(path, error);
        if (error) return path;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    throw RuntimeError(aboutFile(shown, "is a loop of symbolic links (or a chain of more than 40); nothing written"));
}

constexpr std::size_t kLongestName = 255;         // bytes of a file name (NAME_MAX)
constexpr std::size_t kRandomPart = 6;            // mkstemp's XXXXXX
constexpr const char* kTemporaryAffix = ".tmp-";  // between the name and the random part

// ".NAME.tmp-": the start of the hidden temporary names of an output NAME.
// A long NAME is cut (at a character's start) so the whole stays a valid
// file name.
std::string temporaryPrefix(const std::string& name) {
    const std::size_t room = kLongestName - 1 - std::strlen(kTemporaryAffix) - kRandomPart;
    std::size_t keep = std::min(name.size(), room);
    while (keep > 0 && keep < name.size() && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
    std::string prefix(1, '.');
    prefix.append(name, 0, keep).append(kTemporaryAffix);
    return prefix;
}

// Refuses, before anything is rendered, what the final rename would refuse
// or what it may do but the user may not: a name longer than the folder
// takes; a file the user has no write permission on (renaming over it
// needs only the folder's, but writing OUTPUT means writing that file, as
// sox has it); another user's file in a sticky folder (/tmp), which only
// its owner, the folder's or root may replace. existing is the file there,
// or null.
void checkReplaceable(const std::string& shown, const std::filesystem::path& target, const struct stat* existing) {
    const std::string folder = target.parent_path().empty() ? "." : target.parent_path().string();
    const long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    const std::size_t name = target.filename().string().size();
    if (longest > 0 && name > static_cast<std::size_t>(longest)) {
        throw RuntimeError(aboutFile(shown, "cannot create output file: name too long (" + std::to_string(name) +
                                                " bytes; the folder takes at most " + std::to_string(longest) + ")"));
    }
    if (existing == nullptr) return;
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 && (errno == EACCES || errno == EPERM))
        throw RuntimeError(aboutFile(shown, "cannot write: " + systemError() + " (the file is not writable for this user)"));
    struct stat folderStatus {};
    const uid_t user = ::geteuid();
    if (user != 0 && ::stat(folder.c_str(), &folderStatus) == 0 && (folderStatus.st_mode & S_ISVTX) != 0 &&
        existing->st_uid != user && folderStatus.st_uid != user) {
        throw RuntimeError(aboutFile(shown, "cannot replace: another user's file in a folder where only a file's owner "
                                            "may replace it (sticky, as /tmp is)"));
    }
}

}  // namespace

SafeOutput::SafeOutput(std::string finalPath) : finalPath_(std::move(finalPath)) {
    if (finalPath_ == "-") {  // standard output: libsndfile's name for it
        direct_ = true;
        temporaryPath_ = targetPath_ = finalPath_;
        return;
    }
    // A device or pipe, as the system reaches it: /dev/stdout leads through
    // /proc/self/fd/1 to "pipe:[N]", which is no path to take apart.
    struct stat reached {};
    if (::stat(finalPath_.c_str(), &reached) == 0 && !S_ISREG(reached.st_mode) && !S_ISDIR(reached.st_mode)) {
        direct_ = true;
        temporaryPath_ = targetPath_ = finalPath_;
        return;
    }
    const std::filesystem::path target = followLinks(finalPath_, finalPath_);
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(target, error);
    if (std::filesystem::is_directory(status)) throw RuntimeError(aboutFile(finalPath_, "is a folder, not a file"));
    targetPath_ = target.string();
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        direct_ = true;
        temporaryPath_ = targetPath_;
        return;
    }
    struct stat existing {};
    const bool replacing = ::stat(targetPath_.c_str(), &existing) == 0;
    const mode_t mode = replacing ? (existing.st_mode & 07777) : newFileMode();
    const std::filesystem::path folder = target.parent_path();
    checkReplaceable(finalPath_, target, replacing ? &existing : nullptr);
    // Hidden, and named after the target so a leftover after a crash is
    // recognisable; same folder so the rename never crosses file systems.
    std::string name = (folder / (temporaryPrefix(target.filename().string()) + "XXXXXX")).string();
    const SignalsHeld held;  // no signal between creating and registering it
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) throw RuntimeError(aboutFile(finalPath_, "cannot create output file: " + systemError()));
    // Locked while this tool lives: a leftover nobody locks is stale.
    ::flock(fd, LOCK_EX | LOCK_NB);
    ::fchmod(fd, mode);
    // The replaced file's owner and group, where the process may give them.
    if (existing.st_nlink > 0 && ::fchown(fd, existing.st_uid, existing.st_gid) != 0) {
        // Not root: the group alone, if the user is a member; else the user's own, as any new file.
        const int ignored = ::fchown(fd, static_cast<uid_t>(-1), existing.st_gid);
        (void)ignored;
    }
    lockFd_ = fd;
    temporaryPath_ = name;
    removeOnSignal(temporaryPath_);
}

SafeOutput::~SafeOutput() {
    if (lockFd_ >= 0) ::close(lockFd_);
    if (committed_ || direct_) return;
    ::unlink(temporaryPath_.c_str());
    forgetOnSignal(temporaryPath_);
}

void SafeOutput::commit() {
    if (!direct_ && std::rename(temporaryPath_.c_str(), targetPath_.c_str()) != 0)
        throw RuntimeError(aboutFile(finalPath_, "cannot move the finished file into place: " + systemError()));
    committed_ = true;
    if (!direct_) forgetOnSignal(temporaryPath_);
}

OutputSet::~OutputSet() {
    outputs_.clear();
    if (committed_) return;
    for (auto it = createdFolders_.rbegin(); it != createdFolders_.rend(); ++it) {
        ::rmdir(it->c_str());
        forgetOnSignal(*it);
    }
}

void OutputSet::createFolder(const std::string& folder) {
    std::vector<std::filesystem::path> missing;
    std::error_code error;
    // A dangling link is followed, as for output files: the folder it names is made.
    const std::filesystem::path target = followLinks(folder, folder).lexically_normal();
    for (std::filesystem::path p = target; !p.empty() && p != p.root_path(); p = p.parent_path()) {
        if (std::filesystem::exists(p, error) || std::filesystem::is_symlink(p, error)) break;
        missing.push_back(p);
        if (!p.has_parent_path()) break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        const SignalsHeld held;
        if (::mkdir(it->c_str(), 0777) != 0 && errno != EEXIST)
            throw RuntimeError(aboutFile(folder, "cannot create folder: " + systemError()));
        createdFolders_.push_back(it->string());
        removeOnSignal(it->string(), true);
    }
    if (!std::filesystem::is_directory(folder, error))
        throw RuntimeError(aboutFile(folder, "cannot create folder: a file of that name is in the way"));
}

SafeOutput& OutputSet::add(const std::string& finalPath) {
    outputs_.push_back(std::make_unique<SafeOutput>(finalPath));
    return *outputs_.back();
}

void OutputSet::addBytes(const std::string& finalPath, std::string_view bytes) { writeBytes(add(finalPath), bytes); }

void writeBytes(const SafeOutput& output, std::string_view bytes) {
    const std::string& finalPath = output.finalPath();
    std::FILE* file = std::fopen(output.temporaryPath().c_str(), "wb");
    if (file == nullptr) throw RuntimeError(aboutFile(finalPath, "cannot write: " + systemError()));
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const int writeErrno = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        if (!written) errno = writeErrno;
        throw RuntimeError(aboutFile(finalPath, "cannot write: " + systemError()));
    }
}

void OutputSet::commit() {
    const SignalsHeld held;
    for (const std::unique_ptr<SafeOutput>& output : outputs_) output->commit();
    committed_ = true;
    for (const std::string& folder : createdFolders_) forgetOnSignal(folder);
}

void removeStaleTemporaries(const std::string& finalPath) {
    if (finalPath == "-") return;
    std::filesystem::path target;
    try {
        target = followLinks(finalPath, finalPath);
    } catch (const RuntimeError&) {
        return;  // reported when the output itself is made
    }
    const std::string prefix = temporaryPrefix(target.filename().string());
    const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) return;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name.size() != prefix.size() + kRandomPart || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string path = (folder / name).string();
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat status {};
        // Only a regular file no running tool holds locked is left over.
        if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.c_str());
        ::close(fd);
    }
    ::closedir(listing);
}

void writeFileSafely(const std::string& path, std::string_view bytes) {
    OutputSet outputs;
    outputs.addBytes(path, bytes);
    outputs.commit();
}

void refuseFileWhereFolderGoes(const std::string& folder) {
    std::error_code error;
    for (std::filesystem::path p = std::filesystem::path(folder).lexically_normal(); !p.empty(); p = p.parent_path()) {
        if (std::filesystem::exists(p, error)) {
            if (!std::filesystem::is_directory(p, error))
                throw UsageError(aboutFile(folder, "cannot create folder: a file of that name is in the way"));
            return;
        }
        if (p == p.parent_path()) return;
    }
}

}  // namespace render
