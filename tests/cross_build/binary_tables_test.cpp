// The plug-in libraries' import and export tables as objdump reads them: what
// a host's loader sees before any code runs. The file and the objdump to read
// it with come from TONNERELL3_BINARY and TONNERELL3_OBJDUMP; for Windows
// libraries TONNERELL3_PE_FORMAT names the expected file format, and
// TONNERELL3_EXPORTS the entries a library must export (see expectedExports).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// objdump's output for the library under test with the given options.
std::vector<std::string> objdump(const std::string& options) {
    std::ostringstream quoted;
    quoted << '\'' << environment("TONNERELL3_OBJDUMP") << "' " << options << " '" << environment("TONNERELL3_BINARY")
           << '\'';
    const std::string command = quoted.str();
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    EXPECT_TRUE(pipe) << command;
    std::vector<std::string> lines;
    if (!pipe) return lines;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr) {
        std::string line(buffer);
        if (!line.empty() && line.back() == '\n') line.pop_back();
        lines.push_back(line);
    }
    EXPECT_EQ(pclose(pipe.release()), 0) << command;
    EXPECT_FALSE(lines.empty()) << command;
    return lines;
}

// First capture of every line matching pattern.
std::vector<std::string> captures(const std::vector<std::string>& lines, const std::regex& pattern) {
    std::vector<std::string> found;
    std::smatch match;
    for (const std::string& line : lines)
        if (std::regex_search(line, match, pattern)) found.push_back(match[1]);
    return found;
}

std::string joined(const std::vector<std::string>& items) {
    std::ostringstream text;
    for (const std::string& item : items) text << item << ' ';
    return text.str();
}

// The lines of the section that starts with the given heading, up to the next blank line.
std::vector<std::string> section(const std::vector<std::string>& lines, const std::string& heading) {
    std::vector<std::string> body;
    bool inside = false;
    for (const std::string& line : lines) {
        if (!inside) {
            inside = line.rfind(heading, 0) == 0;
            continue;
        }
        if (line.find_first_not_of(" \t") == std::string::npos) break;
        body.push_back(line);
    }
    return body;
}

// The entry names of the library under test: TONNERELL3_EXPORTS, separated
// by spaces, or the VST 2.4 build's two.
std::set<std::string> expectedExports() {
    std::istringstream names(environment("TONNERELL3_EXPORTS"));
    std::set<std::string> expected{std::istream_iterator<std::string>(names), std::istream_iterator<std::string>()};
    return expected.empty() ? std::set<std::string>{"VSTPluginMain", "main"} : expected;
}

TEST(PeTables, FileFormatMatchesTheDeliverablesWidth) {
    const std::vector<std::string> formats = captures(objdump("-f"), std::regex("file format (\\S+)"));
    ASSERT_EQ(formats.size(), 1u);
    EXPECT_EQ(formats[0], environment("TONNERELL3_PE_FORMAT"));
}

TEST(PeTables, ImportsNothingButKernel32AndMsvcrt) {
    const std::vector<std::string> dlls = captures(objdump("-p"), std::regex("^\\s*DLL Name: (\\S+)"));
    EXPECT_EQ(std::set<std::string>(dlls.begin(), dlls.end()), (std::set<std::string>{"KERNEL32.dll", "msvcrt.dll"}))
        << joined(dlls);
    EXPECT_EQ(dlls.size(), 2u) << joined(dlls);
}

TEST(PeTables, ExportsExactlyTheEntryNamesUndecorated) {
    // "[   0] VSTPluginMain" (binutils 2.40), "[   0] +base[   1]  0000 VSTPluginMain" (2.44).
    const std::vector<std::string> names =
        captures(section(objdump("-p"), "[Ordinal/Name Pointer] Table"),
                 std::regex("^\\s*\\[\\s*\\d+\\](?:\\s+\\+base\\[\\s*\\d+\\]\\s+[0-9a-f]+)?\\s+(\\S+)$"));
    const std::set<std::string> expected = expectedExports();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), expected) << joined(names);
    EXPECT_EQ(names.size(), expected.size()) << joined(names);
}

TEST(PeTables, MainIsTheSameFunctionAsVSTPluginMain) {
    if (expectedExports().count("main") == 0) GTEST_SKIP() << "no main entry";
    const std::vector<std::string> addresses = captures(section(objdump("-p"), "Export Address Table -- Ordinal Base"),
                                                        std::regex("\\+base\\[\\s*\\d+\\]\\s+([0-9a-f]+)"));
    ASSERT_EQ(addresses.size(), 2u) << joined(addresses);
    EXPECT_EQ(addresses[0], addresses[1]) << "main and VSTPluginMain must be the same function";
}

// Dynamic symbols as (section, version, name); section *UND* for imports.
struct DynamicSymbol {
    std::string section, version, name;
};

std::vector<DynamicSymbol> dynamicSymbols() {
    // "0000000000000000      DF *UND*	0000000000000000 (GLIBC_2.2.5) sin"
    // "00000000000023c0 g    DF .text	0000000000000098  Base        main"
    const std::regex row("^[0-9a-f]+ .{7} (\\S+)\\s+[0-9a-f]+\\s+\\(?([^) ]+)\\)?\\s+(\\S+)$");
    std::vector<DynamicSymbol> symbols;
    std::smatch match;
    for (const std::string& line : objdump("-T"))
        if (std::regex_search(line, match, row)) symbols.push_back({match[1], match[2], match[3]});
    EXPECT_FALSE(symbols.empty());
    return symbols;
}

TEST(ElfTables, ExportsOnlyTheEntryNames) {
    std::vector<std::string> defined;
    for (const DynamicSymbol& symbol : dynamicSymbols())
        if (symbol.section != "*UND*") defined.push_back(symbol.name);
    const std::set<std::string> expected = expectedExports();
    EXPECT_EQ(std::set<std::string>(defined.begin(), defined.end()), expected) << joined(defined);
    EXPECT_EQ(defined.size(), expected.size()) << joined(defined);
}

TEST(ElfTables, NeedsNothingButTheCAndCxxRuntimes) {
    const std::set<std::string> allowed{"libc.so.6", "libm.so.6", "libstdc++.so.6", "libgcc_s.so.1"};
    const std::vector<std::string> needed = captures(objdump("-p"), std::regex("^\\s*NEEDED\\s+(\\S+)"));
    EXPECT_FALSE(needed.empty());
    for (const std::string& library : needed) EXPECT_TRUE(allowed.count(library)) << library;
}

TEST(ElfTables, ImportsComeFromThoseRuntimes) {
    // Versioned by glibc, libstdc++, its ABI library or libgcc; unversioned
    // ("Base") only for the weak hooks every shared object refers to.
    const std::regex runtimeVersion("^(GLIBC|GLIBCXX|CXXABI|GCC)_[0-9.]+$");
    const std::set<std::string> weakHooks{"__cxa_finalize", "__gmon_start__", "_ITM_deregisterTMCloneTable",
                                          "_ITM_registerTMCloneTable"};
    for (const DynamicSymbol& symbol : dynamicSymbols()) {
        if (symbol.section != "*UND*") continue;
        EXPECT_TRUE(std::regex_match(symbol.version, runtimeVersion) ||
                    (symbol.version == "Base" && weakHooks.count(symbol.name)))
            << symbol.name << " (" << symbol.version << ")";
    }
}

// A version's numbers: "2.2.5" as {2, 2, 5}.
std::vector<int> versionNumbers(const std::string& text) {
    std::vector<int> numbers;
    std::istringstream parts(text);
    std::string part;
    while (std::getline(parts, part, '.')) numbers.push_back(std::stoi(part));
    return numbers;
}

// The newest runtime versions a module may need, by ELF file format: what
// Debian 11 (glibc 2.31, GCC 10's libstdc++) and the systems of its time
// have: glibc 2.17 (arm64's oldest symbol versions) on both 64-bit
// machines, 2.4 (armhf's oldest) on 32-bit ARM.
std::map<std::string, std::string> baselineFor(const std::string& format) {
    const std::map<std::string, std::string> cxx{{"GLIBCXX", "3.4.28"}, {"CXXABI", "1.3.12"}};
    std::map<std::string, std::string> baseline = cxx;
    if (format == "elf64-x86-64" || format == "elf64-littleaarch64")
        baseline["GLIBC"] = "2.17";
    else if (format == "elf32-littlearm")
        baseline["GLIBC"] = "2.4";
    else
        return {};
    return baseline;
}

// The release builds are made on Debian 12 (glibc 2.36). This program is
// built with the modules it checks, so a newer C library here means modules
// made on a newer system (Debian 13) for that system alone: not held to it.
#if defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ > 36)
constexpr bool kBuiltOnANewerSystem = true;
#else
constexpr bool kBuiltOnANewerSystem = false;
#endif

TEST(ElfTables, NeedsNoRuntimeVersionNewerThanDebian11s) {
    if (kBuiltOnANewerSystem) GTEST_SKIP() << "built on a newer system than the release builds', for it alone";
    const std::vector<std::string> formats = captures(objdump("-f"), std::regex("file format (\\S+)"));
    ASSERT_EQ(formats.size(), 1u);
    const std::map<std::string, std::string> baseline = baselineFor(formats[0]);
    ASSERT_FALSE(baseline.empty()) << "no runtime baseline for " << formats[0];
    const std::regex versioned("^(GLIBC|GLIBCXX|CXXABI)_([0-9.]+)$");
    std::smatch match;
    for (const DynamicSymbol& symbol : dynamicSymbols()) {
        if (symbol.section != "*UND*" || !std::regex_match(symbol.version, match, versioned)) continue;
        const std::string& newest = baseline.at(match[1]);
        EXPECT_LE(versionNumbers(match[2]), versionNumbers(newest))
            << symbol.name << " needs " << symbol.version << ", newer than " << match[1] << "_" << newest;
    }
}

}  // namespace
