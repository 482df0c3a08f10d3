// Another user's file is not replaced because the folder lets the user
// make files in it: the tool run as another user (setpriv, from root)
// refuses, as sox does, leaving the file, its content and its owner, and
// writes what it may.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "sound_fixture.h"

namespace rendertest {
namespace {

constexpr const char* kSetpriv = "/usr/bin/setpriv";

// The modes are octal and are set exactly as given, whatever the umask; message is the error text
// after the "tonnerell3-render: take.wav: " prefix.
struct ReplaceCase {
    const char* name;
    std::filesystem::perms folderMode;
    std::filesystem::perms fileMode;
    int exitStatus;
    std::string message;  // "" when it succeeds
};

void PrintTo(const ReplaceCase& c, std::ostream* out) { *out << c.name; }

class ReplaceAsAnotherUser : public SoundFolder, public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(ReplaceAsAnotherUser, WritesOnlyWhatTheUserMayWrite) {
    // Switching to another user id takes root, and root must also own take.wav for the st_uid
    // check below to hold.
    if (::geteuid() != 0 || !std::filesystem::exists(kSetpriv)) GTEST_SKIP() << "needs root and setpriv";
    const ReplaceCase& c = GetParam();
    // Without search permission on the parent, the other user could not reach the folder at all,
    // and every case would fail for the wrong reason.
    std::filesystem::permissions(std::filesystem::path(folder()).parent_path(), std::filesystem::perms(0755));
    write("in.wav", testSignal(2, 44100, 2000));
    writeBytes("take.wav", "root's take");
    std::filesystem::permissions(path("take.wav"), c.fileMode);
    std::filesystem::permissions(folder(), c.folderMode);

    // With its own user and group id and no supplementary groups, the tool gets just the last
    // octal digit of each mode: 0644 lets it read take.wav, 0666 also write it.
    const ToolResult result = runProgram(
        kSetpriv, {"--reuid=65534", "--regid=65534", "--clear-groups", toolPath(), "--plugin", pluginPath(), "-q",
                   "in.wav", "take.wav"},
        folder());
    EXPECT_EQ(result.exitStatus, c.exitStatus) << result.err;
    struct stat status {};
    ASSERT_EQ(::stat(path("take.wav").c_str(), &status), 0);
    if (c.exitStatus == 0) {
        EXPECT_EQ(result.err, "");
        // The old content was plain text, so reading 2000 frames, the length of in.wav, shows that
        // the file was replaced.
        EXPECT_EQ(read("take.wav").frames(), 2000);
        return;
    }
    EXPECT_EQ(result.err, "tonnerell3-render: take.wav: " + c.message + "\n");
    EXPECT_EQ(readBytes("take.wav"), "root's take");
    EXPECT_EQ(status.st_uid, 0u);
    // A refused run leaves no partial or temporary file behind.
    EXPECT_EQ(listing(), (std::set<std::string>{"in.wav", "take.wav"}));
}

using std::filesystem::perms;
const std::string kNotWritable = "cannot write: Permission denied (the file is not writable for this user)";

// In an open folder a rename over take.wav would succeed even at mode 0600, so there the file's
// own mode must cause the refusal. The two 0666 cases differ only in the folder's sticky bit.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceAsAnotherUser,
    ::testing::Values(ReplaceCase{"PrivateFileInAnOpenFolder", perms(0777), perms(0600), 1, kNotWritable},
                      ReplaceCase{"ReadableFileInAnOpenFolder", perms(0777), perms(0644), 1, kNotWritable},
                      ReplaceCase{"ReadableFileInAStickyFolder", perms(01777), perms(0644), 1, kNotWritable},
                      ReplaceCase{"WritableFileInAStickyFolder", perms(01777), perms(0666), 1,
                                  "cannot replace: another user's file in a folder where only a file's owner may "
                                  "replace it (sticky, as /tmp is)"},
                      ReplaceCase{"WritableFileInAnOpenFolder", perms(0777), perms(0666), 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rendertest
