// --demo writes a demo signal, its renders at three settings and their
// response plot into one folder.
#include <cmath>
#include <filesystem>
#include <iterator>

#include "sound_fixture.h"

namespace rendertest {
namespace {

using DemoTest = SoundFolder;

// Share of the signal's energy in its sample-to-sample changes: rises with
// treble, falls with bass.
double brightness(const Sound& sound) {
    // For the samples 1, -1, 1 each of the two steps adds 1 to energy and 4 to changes, which
    // gives 8 / 2 = 4; a constant signal gives 0. Scaling the signal changes both sums alike, so
    // renders of different loudness can be compared.
    double energy = 0.0;
    double changes = 0.0;
    // Starts at 1 because each step needs the sample before it. Only the first channel is
    // measured.
    for (long i = 1; i < sound.frames(); ++i) {
        const double now = sound.at(i, 0);
        const double before = sound.at(i - 1, 0);
        energy += now * now;
        changes += (now - before) * (now - before);
    }
    // A silent signal makes this 0 / 0, a NaN, which fails either comparison below.
    return changes / energy;
}

TEST_F(DemoTest, WritesTheSignalItsRendersAndTheirResponse) {
    const ToolResult result = run({"--demo", "demo"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.err, "");
    for (const char* name :
         {"demo-input.wav", "demo-default.wav", "demo-bright.wav", "demo-warm.wav", "response.svg", "response.csv"})
        EXPECT_NE(result.out.find(std::string("demo/") + name), std::string::npos) << name << " not listed";

    const Sound input = read("demo/demo-input.wav");
    EXPECT_EQ(input.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    EXPECT_EQ(input.channels, 2);
    EXPECT_EQ(input.sampleRate, 44100);
    EXPECT_EQ(input.frames(), 4 * 44100);

    const Sound plain = read("demo/demo-default.wav");
    // The loop below indexes both vectors with the same i, so unequal lengths must end the test
    // here.
    ASSERT_EQ(plain.samples.size(), input.samples.size());
    // The default render must match the input up to float rounding: 2^-23 of the sample plus 6e-8,
    // so a sample of 0.5 may be off by about 1.2e-7.
    for (std::size_t i = 0; i < input.samples.size(); ++i)
        ASSERT_NEAR(plain.samples[i], input.samples[i], std::ldexp(std::abs(input.samples[i]), -23) + 6e-8) << i;

    EXPECT_GT(brightness(read("demo/demo-bright.wav")), 1.5 * brightness(input));
    EXPECT_LT(brightness(read("demo/demo-warm.wav")), brightness(input) / 1.5);

    const std::string csv = readBytes("demo/response.csv");
    EXPECT_EQ(csv.substr(0, csv.find('\n')), "frequency_hz,default (dB),bright: treble 0.8 (dB),warm: bass 0.8 (dB)");
    EXPECT_NE(readBytes("demo/response.svg").find("</svg>"), std::string::npos);
}

TEST_F(DemoTest, QuietSaysNothingButWritesTheSame) {
    const ToolResult result = run({"--quiet", "--demo", "demo"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(read("demo/demo-bright.wav").frames(), 4 * 44100);
}

// The user's own files of the demo's names are replaced only when asked.
TEST_F(DemoTest, ReplacesFilesOfItsNamesOnlyWithOverwrite) {
    std::filesystem::create_directory(path("demo"));
    writeBytes("demo/demo-warm.wav", "my own recording");
    writeBytes("demo/notes.txt", "mine");

    const ToolResult refused = run({"--demo", "demo"});
    EXPECT_EQ(refused.exitStatus, 2);
    EXPECT_EQ(refused.err,
              "tonnerell3-render: demo/demo-warm.wav: exists (add --overwrite to replace the demo's files)\n");
    EXPECT_EQ(readBytes("demo/demo-warm.wav"), "my own recording");
    // Counts the folder's entries: the two files written above and none of the demo's, so a
    // refused run leaves no part of its set behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path("demo")), {}), 2);

    const ToolResult replaced = run({"--demo", "demo", "--overwrite"});
    ASSERT_EQ(replaced.exitStatus, 0) << replaced.err;
    EXPECT_EQ(read("demo/demo-warm.wav").frames(), 4 * 44100);
    EXPECT_EQ(readBytes("demo/notes.txt"), "mine");
}

}  // namespace
}  // namespace rendertest
