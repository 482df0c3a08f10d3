// Plug-ins that cannot be loaded as they are: a description lilv or the
// tool refuses, a module cut short, one built for another machine, names
// that are no plug-in. Each gives one line naming the plug-in and what is
// wrong, exit status 1, never a crash; and bundles renamed or copied, and
// modules named relative to the working folder, still load.
#include <filesystem>
#include <fstream>
#include <functional>
#include <tuple>

#include "sound_fixture.h"

namespace rendertest {
namespace {

namespace fs = std::filesystem;

// The module inside the build's VST3 bundle.
std::string vst3Module() { return std::string(vst3BundlePath()) + "/Contents/x86_64-linux/Tonnerell3.so"; }

// A copy of a built file or bundle at to, with the folders it needs.
void copyBundle(const std::string& from, const std::string& to) {
    fs::create_directories(fs::path(to).parent_path());
    fs::copy(from, to, fs::copy_options::recursive);
}

// Replaces the first from in the file by to.
void replaceIn(const std::string& file, const std::string& from, const std::string& to) {
    std::string text = readFile(file);
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << file << " holds no " << from;
    text.replace(at, from.size(), to);
    writeBytesFile(file, text);
}

// Cuts a module short inside its loaded segments: past its headers (the
// first KiB), inside what it loads in every build. (Half the file would not
// do: a build with debug information holds it past the loaded segments,
// and a module cut there loads and runs.)
void cutShort(const std::string& file) { fs::resize_file(file, 8192); }

// Marks an ELF file as built for RISC-V, a machine no build here runs on.
void markForAnotherMachine(const std::string& file) {
    std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
    bytes.seekp(18);
    bytes.write("\xf3\x00", 2);  // e_machine 243
}

// The smallest header of a Windows x86-64 module (DOS stub, PE signature,
// COFF header without sections).
std::string windowsModuleHeader() {
    std::string bytes(0x40, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    bytes[0x3c] = 0x40;
    bytes += std::string("PE\0\0", 4) + std::string("\x64\x86", 2) + std::string(18, '\0');
    return bytes;
}

struct LoadFailureCase {
    const char* name;
    std::function<void(const std::string& folder)> prepare;
    std::string plugin;  // relative to the test's folder, or a URI found on LV2_PATH=lv2
    std::vector<std::string> messageParts;
};

void PrintTo(const LoadFailureCase& c, std::ostream* out) { *out << c.name; }

// Runs --list and --save-chunk with plugin (LV2_PATH=lv2 in the test's
// folder): each is refused in one line naming plugin, exit status 1.
class Refusals : public SoundFolder {
protected:
    void expectRefused(const std::string& plugin, const std::vector<std::string>& messageParts) const {
        for (const std::vector<std::string>& command :
             {std::vector<std::string>{"--list"}, std::vector<std::string>{"--save-chunk", "x.chunk"}}) {
            std::vector<std::string> args{"--plugin", plugin};
            args.insert(args.end(), command.begin(), command.end());
            const ToolResult result = run(args, ToolLimits{-1, false, 0, {"LV2_PATH=" + path("lv2")}});
            EXPECT_EQ(result.endedBySignal, 0) << result.err;
            EXPECT_EQ(result.exitStatus, 1) << result.err;
            EXPECT_EQ(result.err.rfind("tonnerell3-render: " + plugin + ": ", 0), 0u) << result.err;
            EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "not exactly one line: " << result.err;
            for (const std::string& part : messageParts)
                EXPECT_NE(result.err.find(part), std::string::npos) << part << " not in: " << result.err;
            EXPECT_FALSE(exists("x.chunk"));
        }
    }
};

class LoadFailure : public Refusals, public ::testing::WithParamInterface<LoadFailureCase> {};

TEST_P(LoadFailure, ReportsOneLineAndExits1) {
    const LoadFailureCase& c = GetParam();
    fs::create_directory(path("lv2"));
    if (c.prepare) c.prepare(folder());
    expectRefused(c.plugin, c.messageParts);
}

// The LV2 bundle copied to lv2/T.lv2 (found by URI through LV2_PATH), with
// one of its files changed.
std::function<void(const std::string&)> lv2Changed(std::string file, std::string from, std::string to) {
    return [=](const std::string& folder) {
        copyBundle(lv2BundlePath(), folder + "/lv2/T.lv2");
        replaceIn(folder + "/lv2/T.lv2/" + file, from, to);
    };
}

const std::string kNeedsUridMap = "a lv2:Plugin ; lv2:requiredFeature <http://lv2plug.in/ns/ext/urid#map> ;";
const std::string kDamagedTurtle = "a lv2:Plugin ; lv2:binary <<< ;";

INSTANTIATE_TEST_SUITE_P(
    Cases, LoadFailure,
    ::testing::Values(
        // lilv's refusals, by URI as by bundle.
        LoadFailureCase{"Lv2UriRequiringAFeature",
                        lv2Changed("manifest.ttl", "a lv2:Plugin ;", kNeedsUridMap),
                        "urn:mossglider:tonnerell3",
                        {"requires host features the tool does not offer", "urid#map"}},
        LoadFailureCase{"Lv2BundleRequiringAFeature",
                        lv2Changed("manifest.ttl", "a lv2:Plugin ;", kNeedsUridMap),
                        "lv2/T.lv2",
                        {"requires host features the tool does not offer", "urid#map"}},
        LoadFailureCase{"Lv2UriWithAMissingBinary",
                        lv2Changed("manifest.ttl", "<Tonnerell3.so>", "<Missing.so>"),
                        "urn:mossglider:tonnerell3",
                        {"library", "T.lv2/Missing.so: no such file"}},
        LoadFailureCase{"Lv2UriWithADamagedDescription",
                        lv2Changed("Tonnerell3.ttl", "a lv2:Plugin ,", "a <<< ,"),
                        "urn:mossglider:tonnerell3",
                        {"description is invalid", "lilv reported", "Tonnerell3.ttl"}},
        LoadFailureCase{"Lv2BundleWithADamagedManifest",
                        lv2Changed("manifest.ttl", "a lv2:Plugin ;", kDamagedTurtle),
                        "lv2/T.lv2",
                        {"describes no plug-in", "lilv reported", "manifest.ttl"}},
        LoadFailureCase{"WindowsModule",
                        [](const std::string& folder) { writeBytesFile(folder + "/win.clap", windowsModuleHeader()); },
                        "win.clap",
                        {"built for Windows on x86-64; this machine runs Linux"}},
        // Names that are no plug-in of any format.
        LoadFailureCase{"LoopOfLinksAsClapModule",
                        [](const std::string& folder) {
                            fs::create_symlink("L2.clap", folder + "/L1.clap");
                            fs::create_symlink("L1.clap", folder + "/L2.clap");
                        },
                        "L1.clap",
                        {"loop of symbolic links"}},
        LoadFailureCase{"LoopOfLinksAsVst3Bundle",
                        [](const std::string& folder) { fs::create_symlink("L.vst3", folder + "/L.vst3"); },
                        "L.vst3",
                        {"loop of symbolic links"}},
        LoadFailureCase{"FolderNamedAsAClapModule",
                        [](const std::string& folder) { fs::create_directory(folder + "/x.clap"); },
                        "x.clap",
                        {"is a folder, not a CLAP module"}},
        LoadFailureCase{"FolderWithoutAManifest",
                        [](const std::string& folder) { fs::create_directory(folder + "/E.lv2"); },
                        "E.lv2",
                        {"is a folder but no plug-in bundle", "manifest.ttl"}},
        LoadFailureCase{"Vst3BundleWithoutThisMachinesFolder",
                        [](const std::string& folder) { fs::create_directories(folder + "/A.vst3/Contents/aarch64-linux"); },
                        "A.vst3",
                        {"no module", "Contents/x86_64-linux/A.so", "its Contents holds aarch64-linux"}},
        LoadFailureCase{"Vst3BundleWithTwoOtherModules",
                        [](const std::string& folder) {
                            fs::create_directories(folder + "/B.vst3/Contents/x86_64-linux");
                            for (const char* name : {"one.so", "two.so"})
                                fs::copy_file(vst3Module(), folder + "/B.vst3/Contents/x86_64-linux/" + name);
                        },
                        "B.vst3",
                        {"no module", "B.vst3/Contents/x86_64-linux/B.so", "holds 2 others (one.so, two.so)"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A copy of each format's built module (a bundle's inside it) spoilt one
// way, each refused by that format's loader before the system maps it.
struct BuiltModule {
    const char* format;
    std::string from;    // the built file or bundle
    std::string copy;    // its copy's name in the test's folder (LV2: on LV2_PATH)
    std::string module;  // the module file of the copy
    std::string plugin;  // what --plugin names
    std::string loader;  // how the format's loader starts its message
};

struct Spoiling {
    const char* name;
    void (*spoil)(const std::string& file);
    std::string message;
};

void PrintTo(const BuiltModule& m, std::ostream* out) { *out << m.format; }
void PrintTo(const Spoiling& s, std::ostream* out) { *out << s.name; }

class SpoiltModule : public Refusals, public ::testing::WithParamInterface<std::tuple<BuiltModule, Spoiling>> {};

TEST_P(SpoiltModule, IsRefusedBeforeLoading) {
    const auto& [module, spoiling] = GetParam();
    fs::create_directory(path("lv2"));
    copyBundle(module.from, path(module.copy));
    spoiling.spoil(path(module.module));
    expectRefused(module.plugin, {module.loader + spoiling.message});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpoiltModule,
    ::testing::Combine(
        ::testing::Values(BuiltModule{"Vst2", pluginPath(), "p.so", "p.so", "p.so", "cannot load plug-in: "},
                          BuiltModule{"Clap", RENDER_CLAP_MODULE_PATH, "p.clap", "p.clap", "p.clap",
                                      "cannot load CLAP module: "},
                          BuiltModule{"Vst3", vst3BundlePath(), "P.vst3",
                                      "P.vst3/Contents/x86_64-linux/Tonnerell3.so", "P.vst3",
                                      "cannot load VST3 module: "},
                          BuiltModule{"Lv2ByUri", lv2BundlePath(), "lv2/P.lv2", "lv2/P.lv2/Tonnerell3.so",
                                      "urn:mossglider:tonnerell3", "P.lv2/Tonnerell3.so: "}),
        // Cut short, its loaded segments past the end of the file; built
        // for a machine no build here runs on, which the system loader
        // calls a missing file.
        ::testing::Values(Spoiling{"CutShort", cutShort, "file is truncated"},
                          Spoiling{"OfAnotherMachine", markForAnotherMachine, "built for riscv; this machine is "})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).format) + std::get<1>(info.param).name;
    });

class PluginLoading : public SoundFolder {};

// A bundle renamed or copied keeps its module's name; a module named as a
// bare relative file name is the file in the working folder, not one the
// system loader would search its library folders for; extensions count in
// any case. Each renders what the built plug-in renders.
TEST_F(PluginLoading, RenamedBundlesAndRelativeModulesLoad) {
    write("in.wav", testSignal(2, 44100, 3000));
    ASSERT_EQ(run({"--treble", "0.7", "in.wav", "expected.wav"}).exitStatus, 0);
    copyBundle(vst3BundlePath(), path("Tonnerell3 copy.vst3"));
    fs::copy_file(vst3Module(), path("F.vst3"));
    fs::copy_file(RENDER_CLAP_MODULE_PATH, path("UPPER.CLAP"));
    fs::copy_file(pluginPath(), path("plain.so"));
    for (const std::string plugin : {"Tonnerell3 copy.vst3", "F.vst3", "UPPER.CLAP", "plain.so"}) {
        const ToolResult result = run({"--plugin", plugin, "--treble", "0.7", "in.wav", "out.wav"});
        ASSERT_EQ(result.exitStatus, 0) << plugin << ": " << result.err;
        EXPECT_TRUE(readBytes("out.wav") == readBytes("expected.wav")) << plugin;
    }
}

// The same URI in two bundles on LV2_PATH: lilv keeps the one it read
// first, and the tool takes that bundle's binary too (lilv alone would
// take either), with a warning naming both.
TEST_F(PluginLoading, UriFoundTwiceOnLv2PathLoadsOneBundleWholeAndSaysSo) {
    for (const char* first : {"a", "b"}) {
        copyBundle(lv2BundlePath(), path("a/Tonnerell3.lv2"));
        copyBundle(lv2BundlePath(), path("b/Tonnerell3.lv2"));
        const std::string second = first == std::string("a") ? "b" : "a";
        const ToolResult result = run({"--plugin", "urn:mossglider:tonnerell3", "--list"},
                                      ToolLimits{-1, false, 0, {"LV2_PATH=" + path(first) + ":" + path(second)}});
        ASSERT_EQ(result.exitStatus, 0) << result.err;
        const std::string kept = path(first) + "/Tonnerell3.lv2/";
        EXPECT_EQ(result.err, "tonnerell3-render: warning: urn:mossglider:tonnerell3: on LV2_PATH twice, in " + kept +
                                  " and in " + path(second) + "/Tonnerell3.lv2/: loading the one in " + kept + "\n");
        EXPECT_TRUE(hasLine(result.out, "Bundle: +" + kept)) << result.out;
        EXPECT_TRUE(hasLine(result.out, "Library: +" + kept + "Tonnerell3.so")) << result.out;
        fs::remove_all(path("a"));
        fs::remove_all(path("b"));
    }
}

}  // namespace
}  // namespace rendertest
