// "-" as INPUT and OUTPUT (both at once too), /dev/stdout and named pipes:
// standard output takes a container that streams (au, flac, raw) from
// --format and refuses the others before any work; a piped input is copied
// into a temporary file that never has a name, so a streamed FLAC renders
// whole and a streamed WAV without a size raises no warning.
#include <sys/stat.h>

#include <filesystem>

#include "sound_fixture.h"

namespace rendertest {
namespace {

class Pipes : public SoundFolder {
protected:
    void SetUp() override {
        SoundFolder::SetUp();
        std::filesystem::create_directory(path("../tmp"));
        write("in.wav", testSignal(2, 44100, 30000));
    }
    // Runs a shell command line in the folder; TOOL stands for the built
    // tool with the built plug-in, TMPDIR is the empty folder beside it.
    ToolResult shell(std::string line, ToolLimits limits = {}) const {
        const std::string tool = std::string(toolPath()) + " --plugin " + pluginPath();
        for (std::size_t at; (at = line.find("TOOL")) != std::string::npos;) line.replace(at, 4, tool);
        limits.environment.push_back("TMPDIR=" + path("../tmp"));
        return runProgram("/bin/sh", {"-c", line}, folder(), limits);
    }
    bool temporaryFolderEmpty() const { return std::filesystem::is_empty(path("../tmp")); }
};

// A WAV as tools streaming to a pipe write it: sizes unknown (0xFFFFFFFF).
std::string streamedWav(std::string bytes) {
    const std::string unknown(4, '\xff');
    bytes.replace(4, 4, unknown);
    bytes.replace(bytes.find("data") + 4, 4, unknown);
    return bytes;
}

struct PipeCase {
    const char* name;
    const char* line;       // the shell command line
    const char* result;     // the file to read back
    const char* reference;  // "INPUT OUTPUT" of the direct render giving the same samples
};

void PrintTo(const PipeCase& c, std::ostream* out) { *out << c.name; }

class PipeRender : public Pipes, public ::testing::WithParamInterface<PipeCase> {};

TEST_P(PipeRender, GivesTheSamplesOfADirectRenderWithoutWarnings) {
    const PipeCase& c = GetParam();
    ASSERT_EQ(shell("TOOL --format pcm16 in.wav in16.wav && TOOL in16.wav in16.flac && "
                    "TOOL --format flac in16.wav - | cat > streamed.flac && TOOL in16.wav in16.au")
                  .exitStatus,
              0);
    writeBytes("streamed.wav", streamedWav(readBytes("in16.wav")));
    ASSERT_EQ(shell(std::string("TOOL ") + c.reference).exitStatus, 0);

    const ToolResult result = shell(c.line);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const Sound got = read(c.result);
    const Sound expected = read(std::string(c.reference).substr(std::string(c.reference).find(' ') + 1));
    EXPECT_EQ(got.frames(), 30000);
    EXPECT_EQ(got.samples, expected.samples);
    EXPECT_TRUE(temporaryFolderEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PipeRender,
    ::testing::Values(
        PipeCase{"FlacFromStandardInput", "cat in16.flac | TOOL - out.wav", "out.wav", "in16.flac expected.wav"},
        // Written to a pipe, FLAC has no frame count.
        PipeCase{"StreamedFlacFromStandardInput", "cat streamed.flac | TOOL - out.wav", "out.wav",
                 "in16.flac expected.wav"},
        PipeCase{"StreamedFlacFromAFile", "TOOL streamed.flac out.wav", "out.wav", "in16.flac expected.wav"},
        PipeCase{"StreamedWavFromStandardInput", "cat streamed.wav | TOOL - out.wav", "out.wav",
                 "in16.wav expected.wav"},
        // The writer or reader at the pipe's other end is the shell's own
        // job, waited for: a reader in a subshell of its own, "(cat ... &)",
        // may still be copying into the file when the shell ends.
        PipeCase{"StreamedWavFromANamedPipe",
                 "mkfifo fifo && { cat streamed.wav > fifo & } && TOOL fifo out.wav && wait $!", "out.wav",
                 "in16.wav expected.wav"},
        // Standard input and output are two files, as for sox and ffmpeg.
        PipeCase{"FilterFromPipeToPipe", "cat in16.wav | TOOL --format au - - | cat > out.au", "out.au",
                 "in16.wav expected.au"},
        PipeCase{"FilterFromFileToFile", "TOOL --format au - - < in16.wav > out.au", "out.au", "in16.wav expected.au"},
        // The links to standard output lead to the pipe, which is written.
        PipeCase{"DevStdoutIntoAPipe", "TOOL --format au in16.wav /dev/stdout | cat > out.au", "out.au",
                 "in16.wav expected.au"},
        PipeCase{"ProcSelfFdIntoAPipe", "TOOL --format au in16.wav /proc/self/fd/1 | cat > out.au", "out.au",
                 "in16.wav expected.au"},
        PipeCase{"AuToStandardOutput", "TOOL --format au in16.wav - | cat > out.au", "out.au", "in16.wav expected.au"},
        PipeCase{"FlacIntoANamedPipe",
                 "mkfifo fifo.flac && { cat fifo.flac > out.flac & } && TOOL in16.wav fifo.flac && wait $!", "out.flac",
                 "in16.wav expected.flac"}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusalCase {
    const char* name;
    const char* line;
    std::vector<std::string> messageParts;
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class PipeRefusal : public Pipes, public ::testing::WithParamInterface<RefusalCase> {};

// Refused before the input is read or anything rendered: exit 2, one line.
TEST_P(PipeRefusal, NamesTheContainersThatStream) {
    const RefusalCase& c = GetParam();
    const ToolResult result = shell(c.line);
    EXPECT_EQ(result.exitStatus, 2) << result.err;
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
    for (const std::string& part : c.messageParts) EXPECT_NE(result.err.find(part), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PipeRefusal,
    ::testing::Values(
        RefusalCase{"StandardOutputWithoutAContainer", "TOOL in.wav -", {"OUTPUT '-'", "au, flac, raw"}},
        RefusalCase{"WavToStandardOutput", "TOOL --format wav:pcm16 in.wav -", {"OUTPUT '-'", "au, flac, raw"}},
        RefusalCase{"WavIntoANamedPipe", "mkfifo fifo.wav && TOOL in.wav fifo.wav", {"fifo.wav", "au, flac, raw"}},
        RefusalCase{
            "CsvToStandardOutput", "TOOL --response r.svg --csv -", {"--csv '-'", "only for INPUT and OUTPUT"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Nothing on standard input is said in its own words, not as a file format
// libsndfile does not know: exit 1, nothing written.
TEST_F(Pipes, EmptyOrClosedStandardInputIsSaidSo) {
    const std::pair<const char*, const char*> cases[] = {
        {"TOOL - out.wav < /dev/null", "tonnerell3-render: -: standard input is empty: give a sound file on it\n"},
        {"TOOL - out.wav <&-", "tonnerell3-render: -: standard input is closed: give a sound file on it\n"},
        {"mkfifo fifo && { : > fifo & } && TOOL fifo out.wav; status=$?; wait $!; exit $status",
         "tonnerell3-render: fifo: gave no data: give a sound file on it\n"},
    };
    for (const auto& [line, message] : cases) {
        SCOPED_TRACE(line);
        const ToolResult result = shell(line);
        EXPECT_EQ(result.exitStatus, 1);
        EXPECT_EQ(result.err, message);
        EXPECT_FALSE(exists("out.wav"));
        EXPECT_TRUE(temporaryFolderEmpty());
    }
}

// The copy of a piped input has no name even while the tool reads it.
TEST_F(Pipes, CopyOfAPipedInputNeverHasAName) {
    const ToolResult result = shell(
        "(cat in.wav; sleep 3) | TOOL - out.wav & sleep 0.5; ls -A \"$TMPDIR\"; kill -0 $! && echo running; kill $!; "
        "wait");
    EXPECT_EQ(result.out, "running\n") << result.err;
    EXPECT_TRUE(temporaryFolderEmpty());
    EXPECT_EQ(listing(), (std::set<std::string>{"in.wav"}));
}

// Without a frame count the line shows the frames done, not a percentage.
TEST_F(Pipes, ProgressOfAStreamOfUnknownLengthCountsFrames) {
    write("long.wav", testSignal(2, 8000, 200000));
    ASSERT_EQ(shell("TOOL --format flac long.wav - | cat > streamed.flac").exitStatus, 0);
    const ToolResult result = shell("TOOL streamed.flac out.wav", ToolLimits{-1, true, 80});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_NE(result.err.find("\rrendering 65536 frames"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("\rrendering 196608 frames"), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find('%'), std::string::npos) << result.err;
    EXPECT_EQ(read("out.wav").frames(), 200000);
}

}  // namespace
}  // namespace rendertest
