// --raw-input: a file or stream without a header (sox's -t raw, ffmpeg's
// -f s16le) is read as the little-endian samples it names, and renders as
// the same samples in a WAV file do; a layout that cannot be read is
// refused before any work.
#include <filesystem>

#include "sound_fixture.h"

namespace rendertest {
namespace {

class RawInput : public SoundFolder {
protected:
    // Runs a shell command line in the folder; TOOL stands for the built
    // tool with the built plug-in.
    ToolResult shell(std::string line) const {
        const std::string tool = std::string(toolPath()) + " --plugin " + pluginPath();
        for (std::size_t at; (at = line.find("TOOL")) != std::string::npos;) line.replace(at, 4, tool);
        return runProgram("/bin/sh", {"-c", line}, folder());
    }
};

TEST_F(RawInput, RendersAsTheSameSamplesWithAHeader) {
    struct Case {
        int encoding;
        int channels;
        const char* layout;
    };
    for (const Case& c : {Case{SF_FORMAT_PCM_16, 2, "pcm16:44100:2"}, Case{SF_FORMAT_FLOAT, 1, "FLOAT:44100:1"},
                          Case{SF_FORMAT_PCM_24, 2, "pcm24:44100:2"}}) {
        SCOPED_TRACE(c.layout);
        Sound sound = testSignal(c.channels, 44100, 3000, SF_FORMAT_WAV | c.encoding);
        write("in.wav", sound);
        sound.format = SF_FORMAT_RAW | c.encoding | SF_ENDIAN_LITTLE;
        write("in.raw", sound);
        ASSERT_EQ(run({"--quiet", "--overwrite", "in.wav", "expected.wav"}).exitStatus, 0);
        const std::string layout = c.layout;
        for (const std::string& line : {"TOOL -q --overwrite --raw-input " + layout + " in.raw out.wav",
                                        "cat in.raw | TOOL -q --overwrite --raw-input " + layout + " - out.wav"}) {
            SCOPED_TRACE(line);
            const ToolResult result = shell(line);
            ASSERT_EQ(result.exitStatus, 0) << result.err;
            EXPECT_EQ(result.err, "");
            EXPECT_TRUE(sameSound(read("out.wav"), read("expected.wav")));
        }
    }
}

// A raw input of no bytes is a stream of no frames, piped or not (a sound
// file needs its header, so an empty one is refused): an output without frames.
TEST_F(RawInput, NothingIsAnEmptyInput) {
    writeBytes("empty.raw", "");
    for (const char* line : {"TOOL -q --raw-input pcm16:44100:2 empty.raw out.wav",
                             "TOOL -q --raw-input pcm16:44100:2 - out.wav < /dev/null",
                             "mkfifo fifo && { : > fifo & } && TOOL -q --raw-input pcm16:44100:2 fifo out.wav"}) {
        SCOPED_TRACE(line);
        std::filesystem::remove(path("out.wav"));
        const ToolResult result = shell(line);
        ASSERT_EQ(result.exitStatus, 0) << result.err;
        EXPECT_EQ(result.err, "");
        const Sound out = read("out.wav");
        EXPECT_EQ(out.samples.size(), 0u);
        EXPECT_EQ(out.sampleRate, 44100);
    }
}

TEST_F(RawInput, LayoutsThatCannotBeReadAreRefused) {
    write("in.wav", testSignal(2, 44100, 100));
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--raw-input", "pcm16:44100", "in.wav", "out.wav"},
         "--raw-input 'pcm16:44100': expected ENCODING:RATE:CHANNELS, e.g. pcm16:44100:2"},
        {{"--raw-input", "vorbis:44100:2", "in.wav", "out.wav"},
         "--raw-input 'vorbis:44100:2': a raw file holds pcm8, pcm16, pcm24, pcm32, float, double, ulaw or alaw "
         "samples"},
        {{"--raw-input", "pcm16:0:2", "in.wav", "out.wav"},
         "--raw-input rate '0': expected a whole number from 1 to 100000000"},
        {{"--raw-input", "pcm16:44100:3", "in.wav", "out.wav"},
         "--raw-input channels '3': expected a whole number from 1 to 2"},
        {{"--raw-input", "pcm16:44100:2", "--list"}, "--raw-input applies only to rendering INPUT OUTPUT or --output-dir"},
    };
    for (const auto& [args, message] : cases) {
        const ToolResult result = run(args);
        EXPECT_EQ(result.exitStatus, 2) << result.err;
        EXPECT_EQ(result.err, "tonnerell3-render: " + message + "\n");
        EXPECT_FALSE(exists("out.wav"));
    }
}

}  // namespace
}  // namespace rendertest
