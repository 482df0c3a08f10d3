// --output-dir DIR INPUT...: many files at once, each all or nothing, each
// through an effect instance of its own.
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "sound_fixture.h"

namespace rendertest {
namespace {

using BatchTest = SoundFolder;

// Sixteen files of different lengths, channels and encodings, eight at a
// time, give the bytes of sixteen renders one at a time: no job shares an
// effect's state, a buffer or an output with another.
TEST_F(BatchTest, EightJobsGiveTheBytesOfSingleRenders) {
    const int encodings[] = {SF_FORMAT_FLOAT, SF_FORMAT_PCM_16, SF_FORMAT_PCM_24, SF_FORMAT_DOUBLE};
    std::vector<std::string> batch{"--treble", "0.8", "--bass", "0.3", "--jobs", "8", "--output-dir", "out"};
    for (int i = 0; i < 16; ++i) {
        const std::string name = "in" + std::to_string(i) + ".wav";
        write(name, testSignal(1 + i % 2, 44100, 20000 + 1500 * i, SF_FORMAT_WAV | encodings[i % 4]));
        const ToolResult single = run({"--treble", "0.8", "--bass", "0.3", name, "single" + std::to_string(i) + ".wav"});
        ASSERT_EQ(single.exitStatus, 0) << single.err;
        batch.push_back(name);
    }
    const ToolResult result = run(batch);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    for (int i = 0; i < 16; ++i) {
        const std::string output = "out/in" + std::to_string(i) + ".wav";
        EXPECT_TRUE(hasLine(result.err, "tonnerell3-render: \\[[0-9]+/16\\] in" + std::to_string(i) + "\\.wav -> " +
                                            output))
            << result.err;
        EXPECT_EQ(readBytes(output), readBytes("single" + std::to_string(i) + ".wav")) << output;
    }
}

// Names are kept; a --format that names a container gives its extension,
// one that names only an encoding keeps the input's. The outputs have the
// format asked for.
TEST_F(BatchTest, KeepsNamesAndTakesTheExtensionFromFormat) {
    write("a.wav", testSignal(2, 44100, 3000));
    std::filesystem::create_directory(path("sub"));
    write("sub/b.aiff", testSignal(1, 48000, 3000));
    struct Case {
        std::string format;
        std::vector<std::pair<std::string, int>> outputs;  // name, format read back
    };
    const Case cases[] = {
        {"FLAC:pcm16", {{"a.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16}, {"b.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16}}},
        {"pcm24", {{"a.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24}, {"b.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24}}},
        // A container alone, as for a single OUTPUT without an extension.
        {"flac", {{"a.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24}, {"b.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        std::filesystem::remove_all(path("out"));
        const ToolResult result = run({"--quiet", "--format", c.format, "--output-dir", "out", "a.wav", "sub/b.aiff"});
        ASSERT_EQ(result.exitStatus, 0) << result.err;
        EXPECT_EQ(result.err, "");  // --quiet: no line per file
        for (const auto& [name, format] : c.outputs) EXPECT_EQ(read("out/" + name).format, format) << name;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path("out")), {}), 2);
    }
}

// A file that fails names itself and stops no other; the exit status is the
// worst of the files' (2, a usage error, above 1); nothing is left of a
// failed file, and the folder stays only when a file was written into it.
TEST_F(BatchTest, AFailedFileNamesItselfAndTheOthersGoOn) {
    write("good.wav", testSignal(2, 44100, 4000));
    write("other.wav", testSignal(2, 44100, 4000));
    writeBytes("junk.wav", "not a sound file at all");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::vector<std::string> errors;   // whole-line patterns
        std::set<std::string> outputs;     // what is in out/ afterwards; none: out/ is gone
    };
    const Case cases[] = {
        {"a missing and a broken file",
         {"good.wav", "missing.wav", "junk.wav"},
         1,
         {"tonnerell3-render: missing\\.wav: .*", "tonnerell3-render: junk\\.wav: .*"},
         {"good.wav"}},
        {"every file fails", {"missing.wav", "junk.wav"}, 1, {"tonnerell3-render: missing\\.wav: .*"}, {}},
        // A file's output is its own input: refused without --overwrite.
        {"a usage error and a failure",
         {"missing.wav", "out/good.wav", "other.wav"},
         2,
         {"tonnerell3-render: out/good\\.wav: output is the input file .*"},
         {"good.wav", "other.wav"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(path("out"));
        if (c.status == 2) {
            std::filesystem::create_directory(path("out"));
            std::filesystem::copy_file(path("good.wav"), path("out/good.wav"));
        }
        std::vector<std::string> args{"--output-dir", "out"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ToolResult result = run(args);
        EXPECT_EQ(result.exitStatus, c.status) << result.err;
        for (const std::string& error : c.errors) EXPECT_TRUE(hasLine(result.err, error)) << result.err;
        std::set<std::string> outputs;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(path("out"), error))
            outputs.insert(entry.path().filename().string());
        EXPECT_EQ(outputs, c.outputs);
        EXPECT_EQ(std::filesystem::exists(path("out")), !c.outputs.empty());
    }
}

// Refused before any work (exit 2, nothing written, no folder made).
TEST_F(BatchTest, RefusesWhatCannotWork) {
    write("a.wav", testSignal(2, 44100, 1000));
    std::filesystem::create_directory(path("sub"));
    write("sub/a.wav", testSignal(2, 44100, 1000));
    std::filesystem::create_directory(path("out"));
    ASSERT_EQ(::symlink("../b.wav", path("out/a.wav").c_str()), 0);
    write("b.wav", testSignal(2, 44100, 1000));
    struct Case {
        std::vector<std::string> args;
        std::string error;  // the whole message after the tool's name
    };
    const Case cases[] = {
        {{"--output-dir", "new", "a.wav", "sub/a.wav"},
         "INPUT 'a.wav' and INPUT 'sub/a.wav' would both be written to new/a.wav"},
        {{"--output-dir", "new", "--format", "flac:pcm16", "a.wav", "a.wav"},
         "INPUT 'a.wav' and INPUT 'a.wav' would both be written to new/a.flac"},
        // out/a.wav links to b.wav, another input of the batch.
        {{"--output-dir", "out", "a.wav", "b.wav"},
         "the output of INPUT 'a.wav', out/a.wav, is INPUT 'b.wav' of the same batch"},
        {{"--output-dir", "new"}, "--output-dir needs at least one INPUT file after the options"},
        {{"--output-dir", "new", "--list", "a.wav"},
         "choose one of: INPUT OUTPUT, --output-dir DIR INPUT..., --list, --response, --demo"},
        {{"--output-dir", "new", "--save-chunk", "p.chunk", "a.wav"},
         "--save-chunk applies only to rendering INPUT OUTPUT or on its own"},
        {{"--output-dir", "new", "-"}, "INPUT '-': a batch reads no standard input; name a file (./- for one called '-')"},
        {{"--output-dir", "new", "--format", "mp3:pcm16", "a.wav"}, "--format 'mp3:pcm16': mp3 cannot hold pcm16 samples in stereo"},
        {{"--output-dir", "", "a.wav"}, "--output-dir needs a value"},
        {{"--jobs", "2", "a.wav", "b.wav"}, "--jobs applies only to --output-dir"},
        {{"--output-dir", "new", "--jobs", "0", "a.wav"}, "--jobs '0': expected a whole number from 1 to 256"},
        {{"--output-dir", "new", "--jobs", "x", "a.wav"}, "--jobs 'x': expected a whole number from 1 to 256"},
    };
    const std::set<std::string> before = listing();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        const ToolResult result = run(c.args);
        EXPECT_EQ(result.exitStatus, 2) << result.err;
        EXPECT_EQ(result.err, "tonnerell3-render: " + c.error + "\n");
        EXPECT_EQ(listing(), before);
    }
}

// More jobs than the open-file limit leaves room for are fewer jobs, not
// files failing with "Too many open files".
TEST_F(BatchTest, JobsFitTheOpenFileLimit) {
    std::ostringstream line;
    line << "ulimit -n 32 && exec '" << toolPath() << "' --plugin '" << pluginPath()
         << "' --quiet --jobs 256 --output-dir out";
    for (int i = 0; i < 60; ++i) {
        std::ostringstream name;
        name << "f" << i << ".wav";
        write(name.str(), testSignal(2, 44100, 500));
        line << " " << name.str();
    }
    const ToolResult result = runProgram("/bin/sh", {"-c", line.str()}, folder());
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path("out")), {}), 60);
}

// What only the loaded plug-in can tell is wrong with the command line is
// refused once, before any file is rendered: exit 2, one line, no folder.
TEST_F(BatchTest, MistakesThePluginFindsAreRefusedOnceBeforeAnyWork) {
    for (const char* name : {"a.wav", "b.wav", "c.wav"}) write(name, testSignal(2, 44100, 1000));
    writeBytes("afile", "x");
    struct Case {
        std::vector<std::string> options;
        std::string part;  // of the one line
    };
    const Case cases[] = {
        {{"--param", "nosuch=1"}, "--param nosuch=1: plug-in has no parameter"},
        {{"--param", "treble=2"}, "out of range"},
        {{"--preset", "Bright"}, "VST 2.4 plug-ins list no named presets"},
        {{"--plugin", lv2BundlePath(), "--precision", "64"}, "does not process 64-bit audio"},
        {{"--plugin", lv2BundlePath(), "--load-preset", "x.fxp"}, "reads and writes no preset files"},
    };
    const std::set<std::string> before = listing();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        std::vector<std::string> args = c.options;
        args.insert(args.end(), {"--output-dir", "out", "a.wav", "b.wav", "c.wav"});
        const ToolResult result = run(args);
        EXPECT_EQ(result.exitStatus, 2) << result.err;
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "not one line: " << result.err;
        EXPECT_NE(result.err.find(c.part), std::string::npos) << result.err;
        EXPECT_EQ(listing(), before);
    }
    const ToolResult intoAFile = run({"--output-dir", "afile/sub", "a.wav"});
    EXPECT_EQ(intoAFile.exitStatus, 2) << intoAFile.err;
    EXPECT_EQ(intoAFile.err, "tonnerell3-render: afile/sub: cannot create folder: a file of that name is in the way\n");
}

}  // namespace
}  // namespace rendertest
