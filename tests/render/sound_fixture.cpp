/*
 * Makes, stores, loads and compares the sounds that the render tests feed to the tool, and gives
 * each test its own folder to run it in. SetUp creates the folder before a test's body and
 * TearDown deletes it afterwards, so the other folder helpers work only between the two. A test
 * typically writes a generated signal, calls run(), which hands over to runTool with that folder
 * as working directory, then reads the output back and compares it. Samples are doubles
 * throughout, whatever encoding the file has.
 */
#include "sound_fixture.h"

#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <regex>

namespace rendertest {

::testing::AssertionResult sameSound(const Sound& a, const Sound& b) {
    // The layout is compared first because the same sample index means the same frame and channel
    // only when the channel counts agree.
    if (a.format != b.format || a.channels != b.channels || a.sampleRate != b.sampleRate)
        return ::testing::AssertionFailure() << "different format, channels or rate";
    if (a.samples.size() != b.samples.size())
        return ::testing::AssertionFailure() << a.frames() << " frames against " << b.frames();
    for (std::size_t i = 0; i < a.samples.size(); ++i) {
        // NaN is unequal even to itself, so two NaNs at the same place are accepted explicitly;
        // without that, a sound containing one would differ from its own copy.
        if (a.samples[i] != b.samples[i] && !(std::isnan(a.samples[i]) && std::isnan(b.samples[i])))
            return ::testing::AssertionFailure()
                   << "sample " << i << ": " << a.samples[i] << " against " << b.samples[i];
    }
    return ::testing::AssertionSuccess();
}

bool hasLine(const std::string& text, const std::string& pattern) {
    // Line ends are matched by hand, so the match may begin anywhere in text. A pattern with
    // alternatives needs its own parentheses, or the | would detach one of the anchors.
    return std::regex_search(text, std::regex("(^|\n)" + pattern + "(\n|$)"));
}

Sound testSignal(int channels, int sampleRate, long frames, int format) {
    Sound sound{format, channels, sampleRate, std::vector<double>(static_cast<std::size_t>(frames * channels), 0.0)};
    // The first tenth keeps the zeros the vector was filled with. With 30000 frames, sound starts
    // at frame 3000 and the swell peaks at 16500, halfway through the rest, where level reaches
    // 0.9.
    const long silence = frames / 10;
    for (long i = silence; i < frames; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        // Swells from quiet to loud and back, so every level is covered.
        const double level = 0.9 * std::pow(std::sin(std::numbers::pi * (i - silence) / (frames - silence)), 2.0);
        for (int c = 0; c < channels; ++c) {
            // The three weights add up to 1, so a sample can never exceed level. The channels
            // differ in their low tone (220 Hz, then 330 Hz) and in the phase of the middle one,
            // which reveals swapped or merged channels.
            const double tone = 0.6 * std::sin(2 * std::numbers::pi * (220.0 + 110.0 * c) * t) +
                                0.3 * std::sin(2 * std::numbers::pi * 3150.0 * t + c) +
                                0.1 * std::sin(2 * std::numbers::pi * 12000.0 * t);
            sound.samples[static_cast<std::size_t>(i * channels + c)] = level * tone;
        }
    }
    return sound;
}

void SoundFolder::SetUp() {
    // mkdtemp replaces the X's in this very string, so it must be a writable copy and holds the
    // real path afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "tonnerell3-render-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    // The tests work one level down because runs capture the tool's output beside this folder,
    // where listing() does not see it. TearDown therefore removes the parent.
    folder_ = pattern + "/work";
    std::filesystem::create_directory(folder_);
}

void SoundFolder::TearDown() { std::filesystem::remove_all(std::filesystem::path(folder_).parent_path()); }

void writeSoundFile(const std::string& path, const Sound& sound) {
    SF_INFO info{};
    info.format = sound.format;
    info.channels = sound.channels;
    info.samplerate = sound.sampleRate;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << path << ": " << sf_strerror(nullptr);
    // sf_writef_double counts frames, not single samples, so the result is compared with frames().
    EXPECT_EQ(sf_writef_double(file, sound.samples.data(), sound.frames()), sound.frames());
    sf_close(file);
}

void writeBytesFile(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary);
    file << bytes;
    EXPECT_TRUE(file.good()) << path;
}

void SoundFolder::write(const std::string& name, const Sound& sound) const { writeSoundFile(path(name), sound); }

Sound SoundFolder::read(const std::string& name) const {
    SF_INFO info{};
    SNDFILE* file = sf_open(path(name).c_str(), SFM_READ, &info);
    if (file == nullptr) {
        ADD_FAILURE() << name << ": " << sf_strerror(nullptr);
        // ASSERT_ macros work only in functions returning void, so the failure is recorded and an
        // empty sound returned. The caller carries on and must not index into it.
        return {};
    }
    Sound sound{info.format, info.channels, info.samplerate, {}};
    if (info.frames == SF_COUNT_MAX) {
        // A stream of unknown length (FLAC written to a pipe): read to its end.
        std::vector<double> block(4096 * static_cast<std::size_t>(info.channels));
        while (const sf_count_t got = sf_readf_double(file, block.data(), 4096))
            sound.samples.insert(sound.samples.end(), block.begin(), block.begin() + got * info.channels);
    } else {
        sound.samples.resize(static_cast<std::size_t>(info.frames * info.channels));
        EXPECT_EQ(sf_readf_double(file, sound.samples.data(), info.frames), info.frames);
    }
    sf_close(file);
    return sound;
}

void SoundFolder::writeBytes(const std::string& name, const std::string& bytes) const {
    writeBytesFile(path(name), bytes);
}

std::string SoundFolder::readBytes(const std::string& name) const { return readFile(path(name)); }

bool SoundFolder::exists(const std::string& name) const { return std::filesystem::exists(path(name)); }

std::set<std::string> SoundFolder::listing() const {
    std::set<std::string> names;
    // The iterator's order is unspecified; the set sorts the names so that listings can be
    // compared directly.
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
        names.insert(entry.path().filename().string());
    return names;
}

ToolResult SoundFolder::run(std::vector<std::string> args, ToolLimits limits) const {
    bool namesPlugin = false;
    for (const std::string& arg : args) namesPlugin = namesPlugin || arg == "--plugin";
    if (!namesPlugin) args.insert(args.begin(), {"--plugin", pluginPath()});
    return runTool(args, folder_, limits);
}

}  // namespace rendertest
