// Outputs that are not plain new files: a link, live or dangling, keeps
// pointing at the rendered file; a replaced file keeps its permissions; and
// a pipe is written through, never replaced by a file.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <future>

#include "sound_fixture.h"

namespace rendertest {
namespace {

using OutputKinds = SoundFolder;

TEST_F(OutputKinds, LinkStaysAndItsTargetIsReplaced) {
    write("in.wav", testSignal(2, 44100, 4000));
    std::filesystem::create_directory(path("renders"));
    writeBytes("renders/old.wav", "old");
    std::filesystem::create_symlink("renders/old.wav", path("latest.wav"));

    const ToolResult result = run({"--treble", "0.9", "in.wav", "latest.wav"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_TRUE(std::filesystem::is_symlink(path("latest.wav")));
    EXPECT_EQ(read("renders/old.wav").frames(), 4000);
    EXPECT_EQ(listing(), (std::set<std::string>{"in.wav", "latest.wav", "renders"}));
}

TEST_F(OutputKinds, DanglingLinkIsFollowedLikeALiveOne) {
    write("in.wav", testSignal(2, 44100, 4000));
    std::filesystem::create_directory(path("renders"));
    std::filesystem::create_symlink("renders/new.wav", path("latest.wav"));

    const ToolResult result = run({"in.wav", "latest.wav"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_TRUE(std::filesystem::is_symlink(path("latest.wav")));
    EXPECT_EQ(read("renders/new.wav").frames(), 4000);
    EXPECT_EQ(listing(), (std::set<std::string>{"in.wav", "latest.wav", "renders"}));
}

TEST_F(OutputKinds, ReplacedFilesKeepTheirPermissions) {
    write("in.wav", testSignal(2, 44100, 4000));
    for (const auto mode : {std::filesystem::perms(0600), std::filesystem::perms(0640), std::filesystem::perms(0755)}) {
        writeBytes("out.wav", "earlier");
        writeBytes("p.chunk", "earlier");
        std::filesystem::permissions(path("out.wav"), mode);
        std::filesystem::permissions(path("p.chunk"), mode);
        const ToolResult result = run({"--save-chunk", "p.chunk", "in.wav", "out.wav"});
        ASSERT_EQ(result.exitStatus, 0) << result.err;
        EXPECT_EQ(read("out.wav").frames(), 4000);
        EXPECT_EQ(std::filesystem::status(path("out.wav")).permissions(), mode);
        EXPECT_EQ(std::filesystem::status(path("p.chunk")).permissions(), mode);
    }
}

TEST_F(OutputKinds, PipeIsWrittenThrough) {
    ASSERT_EQ(::mkfifo(path("table").c_str(), 0600), 0);
    // The reader must be there while the tool writes.
    std::future<std::string> received = std::async(std::launch::async, [this] { return readBytes("table"); });

    const ToolResult result = run({"--response", "plot.svg", "--csv", "table"});
    if (result.exitStatus != 0) std::ofstream{path("table")};  // lets the reader finish
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(received.get().rfind("frequency_hz,default (dB)\n", 0), 0u);
    EXPECT_TRUE(std::filesystem::is_fifo(path("table")));
    EXPECT_EQ(listing(), (std::set<std::string>{"plot.svg", "table"}));
}

}  // namespace
}  // namespace rendertest
