/*
 * Reads a module's header fields to explain why it cannot be loaded here. binaryProblem picks the
 * ELF or PE check by the first bytes, and that check compares platform and machine before it
 * measures how far the headers say the file's data reaches. Header does the reading and returns
 * nothing for a field outside the file. An empty result means that no problem was found, which
 * includes files whose headers could not be made out.
 */
#include "binary_check.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <algorithm>

namespace hostkit {
namespace {

// ELF e_machine and PE Machine values of the machines builds are made for.
constexpr std::uint16_t kElfX86 = 3, kElfArm = 40, kElfX8664 = 62, kElfAarch64 = 183;
constexpr std::uint16_t kPeX86 = 0x14c, kPeArm = 0x1c4, kPeX8664 = 0x8664, kPeArm64 = 0xaa64;

#if defined(__aarch64__) || defined(_M_ARM64)
constexpr std::uint16_t kOwnElf = kElfAarch64, kOwnPe = kPeArm64;
#elif defined(__arm__) || defined(_M_ARM)
constexpr std::uint16_t kOwnElf = kElfArm, kOwnPe = kPeArm;
#elif defined(__i386__) || defined(_M_IX86)
constexpr std::uint16_t kOwnElf = kElfX86, kOwnPe = kPeX86;
#else
// Any architecture not tested for above is taken as x86-64.
constexpr std::uint16_t kOwnElf = kElfX8664, kOwnPe = kPeX8664;
#endif

#if defined(_WIN32)
// Decides which format counts as foreign: PE modules are accepted on Windows only, and ELF modules
// everywhere else.
constexpr bool kLoadsPe = true;
#else
constexpr bool kLoadsPe = false;
#endif

std::string elfMachineName(std::uint16_t machine) {
    switch (machine) {
        case kElfX86: return "x86 (32-bit)";
        case kElfArm: return "arm (32-bit)";
        case kElfX8664: return "x86-64";
        case kElfAarch64: return "aarch64";
        case 8: return "mips";
        case 20: return "powerpc";
        case 21: return "powerpc64";
        case 22: return "s390";
        case 243: return "riscv";
        default: return "ELF machine " + std::to_string(machine);
    }
}

std::string peMachineName(std::uint16_t machine) {
    switch (machine) {
        case kPeX86: return "x86 (32-bit)";
        case kPeArm: return "arm (32-bit)";
        case kPeX8664: return "x86-64";
        case kPeArm64: return "aarch64";
        default: return "PE machine " + std::to_string(machine);
    }
}

// The bytes of a file read at offsets, as numbers of either byte order.
class Header {
public:
    explicit Header(const std::string& path) : file_(path, std::ios::binary) {
        std::error_code error;
        size_ = std::filesystem::file_size(path, error);
        // With size 0 each read returns nothing, so binaryProblem reports no problem for a file it
        // cannot size.
        if (error) size_ = 0;
    }
    std::uint64_t size() const { return size_; }
    // Applies to later calls of number, so it must be set before any field wider than one byte is
    // read. PE fields are little-endian and keep the default.
    bool bigEndian = false;

    // The width-byte number at offset; nothing past the end of the file.
    std::optional<std::uint64_t> number(std::uint64_t offset, int width) {
        // Subtracting avoids the overflow that offset + width could have with an offset taken from
        // a damaged header. width must be at most 8, the size of the buffer.
        if (offset > size_ || size_ - offset < static_cast<std::uint64_t>(width)) return std::nullopt;
        unsigned char bytes[8] = {};
        // A failed read leaves error bits on the stream that would make each later seek and read
        // fail too.
        file_.clear();
        file_.seekg(static_cast<std::streamoff>(offset));
        if (!file_.read(reinterpret_cast<char*>(bytes), width)) return std::nullopt;
        std::uint64_t value = 0;
        for (int i = 0; i < width; ++i) {
            const int shift = 8 * (bigEndian ? width - 1 - i : i);
            value |= static_cast<std::uint64_t>(bytes[i]) << shift;
        }
        return value;
    }

private:
    std::ifstream file_;
    std::uint64_t size_ = 0;
};

std::string truncated(std::uint64_t size, std::uint64_t reach) {
    return "file is truncated (" + std::to_string(size) + " bytes; its headers place data up to byte " +
           std::to_string(reach) + ")";
}

std::optional<std::string> elfProblem(Header& header) {
    const std::optional<std::uint64_t> wordClass = header.number(4, 1), order = header.number(5, 1);
    if (!wordClass || !order || (*wordClass != 1 && *wordClass != 2) || (*order != 1 && *order != 2))
        return std::nullopt;
    // The machine number already depends on this: 62 is stored as 3E 00 in a little-endian file
    // and would read as 15872 in the other order.
    header.bigEndian = *order == 2;
    const bool wide = *wordClass == 2;
    const std::optional<std::uint64_t> machine = header.number(18, 2);
    if (!machine) return std::nullopt;
    const std::string built = elfMachineName(static_cast<std::uint16_t>(*machine));
    if (kLoadsPe) return "built for Linux on " + built + "; this machine runs Windows on " + peMachineName(kOwnPe);
    if (*machine != kOwnElf) return "built for " + built + "; this machine is " + elfMachineName(kOwnElf);
    // The machine number alone does not settle the pointer size: x86-64 modules also exist with
    // 32-bit pointers, in the 32-bit ELF class.
    if (wide != (sizeof(void*) == 8))
        return std::string("built as a ") + (wide ? "64" : "32") + "-bit module; this tool loads " +
               (wide ? "32" : "64") + "-bit ones";
    // The program headers and every loaded segment must lie in the file.
    const auto tableOffset = header.number(wide ? 32 : 28, wide ? 8 : 4);
    const auto entrySize = header.number(wide ? 54 : 42, 2), count = header.number(wide ? 56 : 44, 2);
    if (!tableOffset || !entrySize || !count) return std::nullopt;
    // Both factors are 16-bit fields, so their product fits easily. A table at 64 with 9 entries
    // of 56 bytes ends at 64 + 504 = 568.
    const std::uint64_t tableEnd = *tableOffset + *entrySize * *count;
    if (tableEnd > header.size()) return truncated(header.size(), tableEnd);
    std::uint64_t reach = 0;
    for (std::uint64_t i = 0; i < *count; ++i) {
        const std::uint64_t entry = *tableOffset + i * *entrySize;
        constexpr std::uint64_t kLoad = 1;
        // An unreadable type also compares unequal and is skipped.
        if (header.number(entry, 4) != kLoad) continue;
        const auto start = header.number(entry + (wide ? 8 : 4), wide ? 8 : 4);
        // This is the segment's size in the file, not in memory: zero-filled data takes memory but
        // no file bytes and must not count as missing.
        const auto length = header.number(entry + (wide ? 32 : 16), wide ? 8 : 4);
        if (start && length) reach = std::max(reach, *start + *length);
    }
    if (reach > header.size()) return truncated(header.size(), reach);
    return std::nullopt;
}

std::optional<std::string> peProblem(Header& header) {
    // The 4 bytes at 0x3c give the position of the PE signature; the fields below are relative to
    // it.
    const std::optional<std::uint64_t> peOffset = header.number(0x3c, 4);
    if (!peOffset || header.number(*peOffset, 4) != 0x00004550) return std::nullopt;  // "PE\0\0"
    const auto machine = header.number(*peOffset + 4, 2), sections = header.number(*peOffset + 6, 2);
    const auto optionalSize = header.number(*peOffset + 20, 2);
    // The signature (4) and the file header (20) end 24 bytes after that position.
    if (!machine || !sections || !optionalSize) return truncated(header.size(), *peOffset + 24);
    const std::string built = peMachineName(static_cast<std::uint16_t>(*machine));
    if (!kLoadsPe) return "built for Windows on " + built + "; this machine runs Linux on " + elfMachineName(kOwnElf);
    if (*machine != kOwnPe) return "built for " + built + "; this machine is " + peMachineName(kOwnPe);
    // The section table and every section's raw data must lie in the file.
    constexpr std::uint64_t kSectionSize = 40;
    // The section table follows the optional header, whose size varies. With the signature at 128
    // and an optional header of 240 bytes it starts at 392, and 5 sections end it at 592.
    const std::uint64_t table = *peOffset + 24 + *optionalSize;
    const std::uint64_t tableEnd = table + *sections * kSectionSize;
    if (tableEnd > header.size()) return truncated(header.size(), tableEnd);
    std::uint64_t reach = 0;
    for (std::uint64_t i = 0; i < *sections; ++i) {
        const auto length = header.number(table + i * kSectionSize + 16, 4);
        const auto start = header.number(table + i * kSectionSize + 20, 4);
        // A section without raw data, such as uninitialised data, occupies nothing in the file, so
        // its start is ignored.
        if (start && length && *length > 0) reach = std::max(reach, *start + *length);
    }
    if (reach > header.size()) return truncated(header.size(), reach);
    return std::nullopt;
}

}  // namespace

std::optional<std::string> binaryProblem(const std::string& path) {
    Header header(path);
    // Read as little-endian, so the bytes 7F 45 4C 46 give 0x464c457f. A file under 4 bytes gives
    // no number and no problem.
    const std::optional<std::uint64_t> magic = header.number(0, 4);
    if (!magic) return std::nullopt;
    if (*magic == 0x464c457f) return elfProblem(header);  // "\x7f" "ELF"
    if ((*magic & 0xffff) == 0x5a4d) return peProblem(header);  // "MZ"
    return std::nullopt;
}

}  // namespace hostkit
