/*
 * Writes output through a temporary file that takes the final name by a rename. The constructor
 * resolves the target and creates the temporary file, the caller fills and closes it, and commit()
 * renames it; the destructor unlinks whatever was not committed. For an existing target that is
 * not a regular file, direct_ is set and both commit() and the destructor leave the file system
 * alone. writeFileSafely() runs the whole sequence for bytes in memory.
 */
#include "safe_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "errors.h"

namespace render {
namespace {

std::string systemError() { return std::strerror(errno); }

// The permissions a plain new file gets under the process's umask; mkstemp
// itself makes files private.
mode_t newFileMode() {
    // The mask can be read only by setting it, hence the second call to restore it. A mask of 022
    // gives 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

SafeOutput::SafeOutput(std::string finalPath) : finalPath_(std::move(finalPath)) {
    std::filesystem::path target(finalPath_);
    std::error_code error;
    // A rename onto a link would replace the link itself, so the file it names becomes the target.
    // weakly_canonical also accepts a link whose file does not exist yet.
    if (std::filesystem::is_symlink(target, error)) {
        const std::filesystem::path resolved = std::filesystem::weakly_canonical(target, error);
        if (!error) target = resolved;
    }
    const std::filesystem::file_status status = std::filesystem::status(target, error);
    if (std::filesystem::is_directory(status)) throw RuntimeError(aboutFile(finalPath_, "is a folder, not a file"));
    targetPath_ = target.string();
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        direct_ = true;
        temporaryPath_ = targetPath_;
        return;
    }
    const std::filesystem::path folder = target.parent_path();
    // Hidden, and named after the target so a leftover after a crash is
    // recognisable; same folder so the rename never crosses file systems.
    std::string hiddenName = ".";
    // For out.wav this gives .out.wav.tmp-XXXXXX. mkstemp needs the six X at the end and
    // overwrites them in place, so it gets a writable, zero-terminated copy.
    hiddenName.append(target.filename().string()).append(".tmp-XXXXXX");
    const std::string pattern = (folder / hiddenName).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) throw RuntimeError(aboutFile(finalPath_, "cannot create output file: " + systemError()));
    ::fchmod(fd, newFileMode());
    ::close(fd);
    temporaryPath_ = name.data();
}

SafeOutput::~SafeOutput() {
    if (!committed_ && !direct_) ::unlink(temporaryPath_.c_str());
}

void SafeOutput::commit() {
    // A throw here leaves committed_ false, so the destructor still removes the temporary file.
    if (!direct_ && std::rename(temporaryPath_.c_str(), targetPath_.c_str()) != 0)
        throw RuntimeError(aboutFile(finalPath_, "cannot move the finished file into place: " + systemError()));
    committed_ = true;
}

void writeFileSafely(const std::string& path, std::string_view bytes) {
    SafeOutput output(path);
    std::FILE* file = std::fopen(output.temporaryPath().c_str(), "wb");
    if (file == nullptr) throw RuntimeError(aboutFile(path, "cannot write: " + systemError()));
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose may change errno, so the value left by fwrite is kept for the message. The result of
    // fclose counts too, because buffered bytes may reach the file only then.
    const int writeErrno = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        if (!written) errno = writeErrno;
        throw RuntimeError(aboutFile(path, "cannot write: " + systemError()));
    }
    output.commit();
}

}  // namespace render
