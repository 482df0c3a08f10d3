/*
 * Turns an input that can only be read once into a descriptor that can be sought. isPipeInput
 * tells from the path and the file's kind whether that is needed; copyPipeInput then drains the
 * source into a file from namelessFile until end of input and rewinds it. The copy has no
 * directory entry, so it lasts only as long as its descriptor, which passes to the caller on
 * success and is closed on failure.
 */
#include "files/pipe_input.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "cli/errors.h"

namespace render {
namespace {

std::string temporaryFolder() {
    const char* folder = std::getenv("TMPDIR");
    return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

// A file without a name in folder, for reading and writing.
int namelessFile(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    // Only these two errors, which mean O_TMPFILE is not supported here, lead to the named file;
    // others, such as EACCES, return -1 with errno kept for the caller's message.
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR)) return fd;
    // File systems without O_TMPFILE: a named file, unlinked at once (no
    // signal in between).
    std::string name = folder + "/.tonnerell3-render-input-XXXXXX";
    sigset_t all, previous;
    sigfillset(&all);
    ::sigprocmask(SIG_BLOCK, &all, &previous);
    const int named = ::mkostemp(name.data(), O_CLOEXEC);
    if (named >= 0) ::unlink(name.c_str());
    ::sigprocmask(SIG_SETMASK, &previous, nullptr);
    return named;
}

}  // namespace

// Character devices such as a terminal count too; a path that stat cannot reach gives false.
bool isPipeInput(const std::string& path) {
    if (path == "-") return true;
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 &&
           (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode) || S_ISCHR(status.st_mode));
}

int copyPipeInput(const std::string& path, bool emptyIsInput) {
    const std::string folder = temporaryFolder();
    // A closed standard input would be the copy's own descriptor, read empty.
    if (path == "-" && ::fcntl(STDIN_FILENO, F_GETFD) < 0)
        throw RuntimeError(aboutFile(path, "standard input is closed: give a sound file on it"));
    const int from = path == "-" ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0) throw RuntimeError(aboutFile(path, std::string("cannot open: ") + std::strerror(errno)));
    const int to = namelessFile(folder);
    const auto fail = [&](const std::string& what) {
        // Taken before the closes below, which may change errno.
        const std::string reason = std::strerror(errno);
        if (to >= 0) ::close(to);
        if (from != STDIN_FILENO) ::close(from);
        throw RuntimeError(aboutFile(path, what + reason));
    };
    if (to < 0) fail("cannot make a temporary copy in " + folder + ": ");
    std::vector<char> buffer(1 << 16);
    bool empty = true;
    for (;;) {
        const ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got == 0) break;
        if (got > 0) empty = false;
        if (got < 0) {
            if (errno == EINTR) continue;
            fail("read error: ");
        }
        // write may take less than asked: if 40000 of 65536 bytes go out, the next turn writes the
        // remaining 25536 from offset 40000.
        for (ssize_t written = 0; written < got;) {
            const ssize_t put = ::write(to, buffer.data() + written, static_cast<std::size_t>(got - written));
            if (put < 0 && errno == EINTR) continue;
            if (put < 0) fail("cannot copy into a temporary file in " + folder + ": ");
            written += put;
        }
    }
    if (from != STDIN_FILENO) ::close(from);
    if (empty && !emptyIsInput) {
        ::close(to);
        throw RuntimeError(aboutFile(path, path == "-" ? "standard input is empty: give a sound file on it"
                                                        : "gave no data: give a sound file on it"));
    }
    // Copying leaves the offset at the end, where a reader would find no data.
    if (::lseek(to, 0, SEEK_SET) != 0) fail("cannot read back its temporary copy: ");
    return to;
}

}  // namespace render
