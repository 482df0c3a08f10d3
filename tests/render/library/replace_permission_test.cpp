// Whether an output may replace the file at its name is decided for the
// user the tool runs as (its effective ids), not by the folder alone: a
// child process takes another user's ids and makes the output there.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "cli/errors.h"
#include "files/safe_output.h"

namespace render {
namespace {

constexpr uid_t kOtherUser = 65534;  // nobody

// Whether SafeOutput takes path as an output when made by kOtherUser.
bool otherUserMayReplace(const std::string& path) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setegid(kOtherUser) != 0 || ::seteuid(kOtherUser) != 0) ::_exit(2);
        try {
            const SafeOutput output(path);
            ::_exit(0);
        } catch (const RuntimeError&) {
            ::_exit(1);
        }
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 2) << "could not become user " << kOtherUser;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(ReplacePermission, FollowsTheFilesWritePermissionForTheUser) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may take another user's ids";
    std::string pattern = (std::filesystem::temp_directory_path() / "tonnerell3-replace-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    ::chmod(pattern.c_str(), 0755);
    struct Case {
        const char* name;
        mode_t folderMode;
        mode_t fileMode;  // of root's file there; 0 for none
        bool replaced;
    };
    for (const Case& c : {Case{"root's 600 file, folder open to all", 0777, 0600, false},
                          Case{"root's 644 file, folder open to all", 0777, 0644, false},
                          Case{"root's 666 file, folder open to all", 0777, 0666, true},
                          Case{"root's 666 file, sticky folder", 01777, 0666, false},
                          Case{"no file, folder open to all", 0777, 0, true},
                          Case{"no file, sticky folder", 01777, 0, true}}) {
        const std::string folder = pattern + "/f";
        std::filesystem::create_directory(folder);
        ::chmod(folder.c_str(), c.folderMode);
        const std::string file = folder + "/take.wav";
        if (c.fileMode != 0) {
            std::ofstream(file) << "root's";
            ::chmod(file.c_str(), c.fileMode);
        }
        EXPECT_EQ(otherUserMayReplace(file), c.replaced) << c.name;
        std::filesystem::remove_all(folder);
    }
    std::filesystem::remove_all(pattern);
}

}  // namespace
}  // namespace render
