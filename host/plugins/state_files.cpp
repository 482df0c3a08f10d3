/*
 * Reads a whole file into memory through one descriptor and refuses folders and anything above the
 * caller's bound: a regular file by its stated size before a buffer is made, other kinds by
 * counting what arrives.
 */
#include "plugins/state_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "cli/errors.h"
#include "plugins/effect.h"

namespace render {

std::vector<unsigned char> readStateFile(const std::string& path, const std::string& kind, std::size_t largest) {
    const auto fail = [&path](const std::string& what) { throw RuntimeError(aboutFile(path, what)); };
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) fail("cannot open " + kind + ": " + std::strerror(errno));
    // Closes the descriptor on return and on every throw below, since fail leaves by exception.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat status {};
    if (::fstat(fd, &status) != 0) fail("cannot read " + kind + ": " + std::strerror(errno));
    if (S_ISDIR(status.st_mode)) fail("is a folder, not a " + kind);
    if (S_ISREG(status.st_mode) && static_cast<std::uintmax_t>(status.st_size) > largest)
        fail(kind + " holds " + std::to_string(status.st_size) + " bytes, " + beyondLargestChunk());
    // One byte more than allowed, so that excess shows without reading to the end: with largest 4,
    // a fifth byte fills the buffer, ends the loop and leaves filled at 5, while exactly 4 bytes
    // pass.
    std::vector<unsigned char> bytes(largest + 1);
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        // A signal came before any byte did, so the read is simply repeated.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) fail("cannot read " + kind + ": " + std::strerror(errno));
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    if (filled > largest) fail(kind + " holds " + beyondLargestChunk());
    bytes.resize(filled);
    return bytes;
}

}  // namespace render
