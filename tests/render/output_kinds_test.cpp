// Outputs that are not plain new files: a link, live or dangling, keeps
// pointing at the rendered file (a loop is refused), and so does one to an
// output folder; a replaced file keeps its permissions, owner and group;
// names up to 255 bytes work, longer ones are refused up front; stale
// temporaries go with --overwrite; and a pipe is written through, never
// replaced by a file.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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

// A relative link is followed from its own folder, not from where the
// tool runs: sub/latest.wav -> take.wav is sub/take.wav.
TEST_F(OutputKinds, RelativeLinkInASubfolderIsFollowedFromThatFolder) {
    write("in.wav", testSignal(2, 44100, 4000));
    std::filesystem::create_directory(path("sub"));
    std::filesystem::create_directory(path("elsewhere"));
    for (const bool dangling : {true, false}) {
        if (!dangling) writeBytes("sub/take.wav", "old");
        std::filesystem::create_symlink("take.wav", path("sub/latest.wav"));
        const ToolResult result =
            runTool({"--plugin", pluginPath(), "../in.wav", "../sub/latest.wav"}, path("elsewhere"));
        ASSERT_EQ(result.exitStatus, 0) << result.err;
        EXPECT_TRUE(std::filesystem::is_symlink(path("sub/latest.wav")));
        EXPECT_EQ(read("sub/take.wav").frames(), 4000);
        EXPECT_TRUE(std::filesystem::is_empty(path("elsewhere")));
        EXPECT_EQ(listing(), (std::set<std::string>{"in.wav", "sub", "elsewhere"}));
        std::filesystem::remove(path("sub/latest.wav"));
        std::filesystem::remove(path("sub/take.wav"));
    }
}

// --output-dir through a dangling link makes the folder the link names.
TEST_F(OutputKinds, DanglingLinkAsOutputFolderIsFollowed) {
    write("in.wav", testSignal(2, 44100, 4000));
    std::filesystem::create_symlink("renders/today", path("latest"));
    const ToolResult result = run({"-q", "--output-dir", "latest", "in.wav"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_TRUE(std::filesystem::is_symlink(path("latest")));
    EXPECT_EQ(read("renders/today/in.wav").frames(), 4000);
}

// A name longer than the folder takes is refused when the output is made,
// before the render, with nothing left behind.
TEST_F(OutputKinds, NameTooLongIsRefusedBeforeRendering) {
    write("in.wav", testSignal(2, 44100, 4000));
    const std::string name = std::string(252, 'n') + ".wav";
    const ToolResult result = run({"in.wav", name});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err, "tonnerell3-render: " + name +
                              ": cannot create output file: name too long (256 bytes; the folder takes at most 255)\n");
    EXPECT_EQ(listing(), (std::set<std::string>{"in.wav"}));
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

// The hidden temporary name adds 12 bytes; names up to the system's 255 still work.
TEST_F(OutputKinds, NamesUpToTheLongestTheSystemTakes) {
    write("in.wav", testSignal(2, 44100, 4000));
    for (const std::size_t length : {243u, 244u, 250u, 255u}) {
        const std::string name = std::string(length - 4, 'n') + ".wav";
        const ToolResult result = run({"in.wav", name});
        ASSERT_EQ(result.exitStatus, 0) << length << ": " << result.err;
        EXPECT_EQ(read(name).frames(), 4000);
        EXPECT_EQ(listing(), (std::set<std::string>{"in.wav", name}));
        std::filesystem::remove(path(name));
    }
}

// Where the process may (as root), the replaced file's owner and group stay.
TEST_F(OutputKinds, ReplacedFilesKeepTheirOwnerAndGroup) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
    write("in.wav", testSignal(2, 44100, 4000));
    writeBytes("out.wav", "earlier");
    ASSERT_EQ(::chown(path("out.wav").c_str(), 4321, 8765), 0);
    ASSERT_EQ(run({"in.wav", "out.wav"}).exitStatus, 0);
    struct stat status {};
    ASSERT_EQ(::stat(path("out.wav").c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 4321u);
    EXPECT_EQ(status.st_gid, 8765u);
}

// Replacing is renaming a new file into place: another hard link keeps the old content.
TEST_F(OutputKinds, ReplacedHardLinkIsSeparated) {
    write("in.wav", testSignal(2, 44100, 4000));
    writeBytes("out.wav", "earlier");
    std::filesystem::create_hard_link(path("out.wav"), path("other.wav"));
    ASSERT_EQ(run({"in.wav", "out.wav"}).exitStatus, 0);
    EXPECT_EQ(read("out.wav").frames(), 4000);
    EXPECT_EQ(readBytes("other.wav"), "earlier");
}

TEST_F(OutputKinds, LoopOfLinksIsRefused) {
    write("in.wav", testSignal(2, 44100, 4000));
    std::filesystem::create_symlink("b.wav", path("a.wav"));
    std::filesystem::create_symlink("a.wav", path("b.wav"));
    const ToolResult result = run({"in.wav", "a.wav"});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err, "tonnerell3-render: a.wav: is a loop of symbolic links (or a chain of more than 40); "
                          "nothing written\n");
    EXPECT_TRUE(std::filesystem::is_symlink(path("a.wav")));
    EXPECT_EQ(listing(), (std::set<std::string>{"in.wav", "a.wav", "b.wav"}));
}

// Temporaries a killed tool left (nobody holds them locked) go with the
// next --overwrite render of that name; one a running tool holds stays.
TEST_F(OutputKinds, OverwriteRemovesStaleTemporariesOfItsName) {
    write("in.wav", testSignal(2, 44100, 4000));
    writeBytes(".out.wav.tmp-AbC123", "left by SIGKILL");
    writeBytes(".out.wav.tmp-held01", "being written");
    writeBytes(".other.wav.tmp-AbC123", "another output's");
    const int held = ::open(path(".out.wav.tmp-held01").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    ASSERT_EQ(run({"in.wav", "out.wav"}).exitStatus, 0);
    EXPECT_TRUE(exists(".out.wav.tmp-AbC123")) << "removed without --overwrite";
    ASSERT_EQ(run({"--overwrite", "in.wav", "out.wav"}).exitStatus, 0);
    ::close(held);
    EXPECT_EQ(listing(), (std::set<std::string>{"in.wav", "out.wav", ".out.wav.tmp-held01", ".other.wav.tmp-AbC123"}));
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
