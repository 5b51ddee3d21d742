// Start-up's folders and the login log: who may read them.
#include "app/working_directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "gui/gui_test_support.h"

namespace {
/// Permission bits of a path; -1 when it does not exist.
int ModeOf(const char* path) {
    struct stat info {};
    // The mask drops the file type and keeps the permission bits: 0100600 becomes 0600. stat
    // follows links, so a link gives its target's mode.
    return stat(path, &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1;
}

/// A fresh working directory under the usual file-creation mask.
class WorkingDirectoryModes : public testing::Test {
protected:
    // With a fixed mask a plain mkdir of 0777 gives 0755, whatever mask the tests were started
    // under. The mask belongs to the whole process, so TearDown puts the old one back.
    void SetUp() override { previousMask_ = umask(022); }
    void TearDown() override {
        umask(previousMask_);
        TestLog::Instance().errors.clear();
    }

    ScopedWorkingDirectory dir_;
    mode_t previousMask_ = 0;
};

// Mask 022 alone would leave the log readable by others, so 0700 and 0600 show that tighter modes
// were asked for.
TEST_F(WorkingDirectoryModes, FirstStartMakesTheLogFolderAndTheLogTheUsersAlone) {
    PrepareWorkingDirectory();
    EXPECT_EQ(ModeOf("Logs"), 0700);
    EXPECT_EQ(ModeOf("Logs/Login.log"), 0600);
    EXPECT_EQ(ModeOf("Queues"), 0755);
}

TEST_F(WorkingDirectoryModes, AWiderLogIsNarrowedAndTheUsersFolderKeepsItsModes) {
    ASSERT_EQ(mkdir("Logs", 0755), 0);
    WriteTextFile("Logs/Login.log", "[10:00:00]\told line\n");
    // Sets the wide mode outright, so the narrowing to 0600 does not depend on how the helper
    // creates files.
    ASSERT_EQ(chmod("Logs/Login.log", 0644), 0);
    PrepareWorkingDirectory();
    EXPECT_EQ(ModeOf("Logs"), 0755);
    EXPECT_EQ(ModeOf("Logs/Login.log"), 0600);
    EXPECT_EQ(std::filesystem::file_size("Logs/Login.log"), 0u);
}

TEST_F(WorkingDirectoryModes, ALinkInPlaceOfTheLogIsToldOnceAndItsFileLeftAlone) {
    // A writable array, because mkdtemp replaces the X's in place.
    char pattern[] = "/tmp/quorvel-outside-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string outside = std::string(pattern) + "/notes.txt";
    WriteTextFile(outside, "precious\n");
    ASSERT_EQ(chmod(outside.c_str(), 0644), 0);
    ASSERT_EQ(mkdir("Logs", 0700), 0);
    ASSERT_EQ(symlink(outside.c_str(), "Logs/Login.log"), 0);

    EXPECT_EQ(PrepareWorkingDirectory(),
              "Logs/Login.log is a link; the login log was not written.");
    EXPECT_EQ(ReadTextFile(outside), "precious\n");
    EXPECT_EQ(ModeOf(outside.c_str()), 0644);
    EXPECT_TRUE(std::filesystem::is_symlink("Logs/Login.log"));
    EXPECT_EQ(ModeOf("Queues"), 0755);  // start-up went on
    EXPECT_TRUE(TestLog::Instance().errors.empty());
    std::filesystem::remove_all(pattern);
}

TEST_F(WorkingDirectoryModes, AnOrdinaryStartHasNothingToTell) {
    EXPECT_EQ(PrepareWorkingDirectory(), "");
    // The second start meets the folders and the log that the first one made.
    EXPECT_EQ(PrepareWorkingDirectory(), "");
    EXPECT_TRUE(TestLog::Instance().errors.empty());
}
}  // namespace
