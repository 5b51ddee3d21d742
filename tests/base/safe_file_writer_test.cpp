// Replacing a file of the working folder (a queue file, the settings, a history,
// config.ini) keeps what the user set on it and never leaves debris.
#include "base/safe_file_writer.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <set>

#include "base/small_file_reader.h"

namespace {
/// A fresh folder under /tmp, removed afterwards.
class Folder {
public:
    Folder() {
        // mkdtemp writes the chosen name over the X's in place, so the pattern has to be a
        // writable array and not a pointer to a literal.
        char pattern[] = "/tmp/quorvel-replace-XXXXXX";
        path_ = ::mkdtemp(pattern) ? pattern : "";
    }
    ~Folder() { std::system(("rm -rf '" + path_ + "'").c_str()); }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    // Names starting with a dot are skipped, which drops "." and "..". The set sorts the rest, so
    // a comparison does not depend on the order readdir returns them in.
    std::set<std::string> Entries() const {
        std::set<std::string> names;
        if (DIR* dir = ::opendir(path_.c_str())) {
            while (dirent* e = ::readdir(dir))
                if (e->d_name[0] != '.') names.insert(e->d_name);
            ::closedir(dir);
        }
        return names;
    }

private:
    std::string path_;
};

// The mask drops the file type and keeps the permission, set-id and sticky bits. stat follows a
// link, so this gives the mode of what a link points to; a path that cannot be examined gives 0.
mode_t ModeOf(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

/// Makes every write past `bytes` fail with EFBIG while alive, for this process.
class FileSizeLimit {
public:
    // By default SIGXFSZ ends the process at the first write past the limit; ignored, it lets that
    // write return EFBIG. Only the soft limit is lowered, because an ordinary user may raise it
    // again up to the untouched hard limit when the destructor restores it.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        ::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

// The outcome and the error are dropped: a missing or refused file gives an empty string, which
// cannot equal the non-empty texts the tests compare with.
std::string Read(const std::string& path) {
    std::string content;
    std::string error;
    ReadSmallFile(path, 1 << 20, content, error);
    return content;
}
}  // namespace

TEST(SafeFileWriter, ReplacedFilesKeepTheirPermissionBits) {
    Folder folder;
    std::string error;
    // The name stays the same, so from the second round on the first write already replaces a
    // file. Under a umask of 022 a newly created file would get 0644, so the other three modes
    // show that the bits come from the replaced file.
    for (mode_t mode : {0600, 0640, 0644, 0664}) {
        SCOPED_TRACE(mode);
        const std::string path = folder.File("plan.queue");
        ASSERT_TRUE(WriteFileAtomically(path, "UPDATE:id=1;\n", error)) << error;
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        ASSERT_TRUE(WriteFileAtomically(path, "UPDATE:id=2;\n", error)) << error;
        EXPECT_EQ(ModeOf(path), mode);
        EXPECT_EQ(Read(path), "UPDATE:id=2;\n");
    }
    EXPECT_EQ(folder.Entries(), std::set<std::string>{"plan.queue"});
}

TEST(SafeFileWriter, NewFilesGetTheUsualModeUnderTheUmask) {
    Folder folder;
    std::string error;
    for (mode_t mask : {022, 077, 002}) {
        SCOPED_TRACE(mask);
        // The umask belongs to the whole process, so it is put back before the first assertion,
        // which may leave the test early.
        const mode_t previous = ::umask(mask);
        // The number is printed in decimal, so 022 gives "new-18.queue". Each mask needs its own
        // name, because an existing file would pass on its old mode.
        const std::string path = folder.File("new-" + std::to_string(mask) + ".queue");
        const bool written = WriteFileAtomically(path, "UPDATE:id=1;\n", error);
        ::umask(previous);
        ASSERT_TRUE(written) << error;
        // Mask 022 gives 0644, 077 gives 0600 and 002 gives 0664.
        EXPECT_EQ(ModeOf(path), 0666 & ~mask);
    }
}

TEST(SafeFileWriter, AFailedWriteKeepsTheOldFileAndLeavesNoTemporaryFile) {
    Folder folder;
    const std::string path = folder.File("kept.queue");
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(path, "UPDATE:id=1;\n", error)) << error;
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    bool written = true;
    {
        // The new content is 26 bytes against a limit of 8. The inner block lifts the limit before
        // the checks run, so reading the file and reporting a failure happen under the normal
        // limit.
        FileSizeLimit limit(8);  // the new content is longer than this
        written = WriteFileAtomically(path, "UPDATE:id=2;\nUPDATE:id=3;\n", error);
    }
    EXPECT_FALSE(written);
    EXPECT_NE(error.find("Cannot write"), std::string::npos) << error;
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_EQ(Read(path), "UPDATE:id=1;\n");
    EXPECT_EQ(ModeOf(path), 0600u);
    EXPECT_EQ(folder.Entries(), std::set<std::string>{"kept.queue"});
}

TEST(SafeFileWriter, ALinkIsReplacedByAFileAndWhatItPointsToIsLeftAlone) {
    Folder folder;
    Folder outside;
    const std::string precious = outside.File("notes.txt");
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(precious, "precious\n", error)) << error;
    ASSERT_EQ(::chmod(precious.c_str(), 0640), 0);
    // A fixed umask makes the mode of a new file 0644, which differs from the 0640 of the link's
    // target, so the two cannot be confused below.
    const mode_t previous = ::umask(022);
    for (const char* name : {"plan.queue", "QUEUE_RESOURCES_ACTIVE"}) {
        SCOPED_TRACE(name);
        const std::string path = folder.File(name);
        ASSERT_EQ(::symlink(precious.c_str(), path.c_str()), 0);
        EXPECT_TRUE(WriteFileAtomically(path, "UPDATE:id=1;\n", error)) << error;
        struct stat info {};
        // lstat examines the path itself. stat would follow a link that was still there and report
        // the regular file behind it, hiding the failure.
        ASSERT_EQ(::lstat(path.c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(info.st_mode & 07777, 0644u);  // the usual mode, not the one of the link's file
        EXPECT_EQ(Read(path), "UPDATE:id=1;\n");
        EXPECT_EQ(Read(precious), "precious\n");
        EXPECT_EQ(ModeOf(precious), 0640u);
    }
    ::umask(previous);
    EXPECT_EQ(folder.Entries(), (std::set<std::string>{"QUEUE_RESOURCES_ACTIVE", "plan.queue"}));
    EXPECT_EQ(outside.Entries(), std::set<std::string>{"notes.txt"});
}

TEST(SafeFileWriter, ASizeLimitIsAnOrdinaryWriteErrorOnceTheSignalIsIgnoredAtStart) {
    Folder folder;
    const std::string path = folder.File("QUEUE_RESOURCES_ACTIVE");
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(path, "UPDATE:id=1;\n", error)) << error;
    // The limit and the signal's handling stay in a child; the signal's default ends a process.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_DFL);
        // The default action was set just above, since a process can inherit an ignored signal
        // from its parent. Without that step the write could fail politely even if this call did
        // nothing.
        IgnoreFileSizeSignal();
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 20;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::string reason;
        // The 1000 bytes exceed the 20 allowed. The child cannot report through the parent's test,
        // so it encodes the result in its exit status, and _exit keeps it from running the
        // parent's exit handlers or flushing its copied output buffers.
        const bool written = WriteFileAtomically(path, std::string(1000, 'x'), reason);
        ::_exit(written ? 2 : reason.find(": File too large") == std::string::npos ? 3 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child ended by SIGXFSZ has no exit status, so this check comes before the status is read.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: written anyway, 3: another reason";
    EXPECT_EQ(Read(path), "UPDATE:id=1;\n");
    EXPECT_EQ(folder.Entries(), std::set<std::string>{"QUEUE_RESOURCES_ACTIVE"});
}

TEST(SafeFileWriter, WriteThenReadGivesTheSameBytes) {
    Folder folder;
    const std::string path = folder.File("plan.queue");
    // The length is given because the text holds a NUL: 13 bytes up to the line feed, the NUL, 6
    // letters and the byte 0xFF make 21. Without it the string would end after 13.
    const std::string content("UPDATE:id=1;\n\0binary\xff", 21);
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(path, content, error)) << error;
    ASSERT_TRUE(WriteFileAtomically(path, content, error)) << error;  // replaces
    EXPECT_EQ(Read(path), content);
    EXPECT_EQ(folder.Entries(), std::set<std::string>{"plan.queue"});
}

TEST(SafeFileWriter, FailedWritesSayWhyAndLeaveNoTemporaryFile) {
    Folder folder;
    std::string error;
    // The target is a folder: the rename fails after the temporary file was written.
    const std::string target = folder.File("taken");
    ASSERT_EQ(::mkdir(target.c_str(), 0700), 0);
    EXPECT_FALSE(WriteFileAtomically(target, "x", error));
    EXPECT_NE(error.find("Cannot replace"), std::string::npos) << error;
    EXPECT_EQ(folder.Entries(), std::set<std::string>{"taken"});

    EXPECT_FALSE(WriteFileAtomically(folder.File("missing/a.queue"), "x", error));
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
    EXPECT_FALSE(WriteFileAtomically("", "x", error));
    // The same error string has served the calls before, so an exact match also shows that old
    // text is replaced and not added to.
    EXPECT_EQ(error, "No file name was given.");

    // A regular file where the folder should be stops every user, root too.
    const std::string plain = folder.File("plain");
    ASSERT_TRUE(WriteFileAtomically(plain, "x", error)) << error;
    EXPECT_FALSE(WriteFileAtomically(plain + "/a.queue", "x", error));
    EXPECT_NE(error.find(plain + "/a.queue"), std::string::npos) << error;
    EXPECT_NE(error.find("Not a directory"), std::string::npos) << error;
    EXPECT_EQ(folder.Entries(), (std::set<std::string>{"plain", "taken"}));

    // Permissions stop everyone but root, who may write into any folder.
    if (::geteuid() != 0) {
        const std::string locked = folder.File("locked");
        // Mode 0500 lets the owner list and enter the folder but not create a file in it.
        ASSERT_EQ(::mkdir(locked.c_str(), 0500), 0);
        EXPECT_FALSE(WriteFileAtomically(locked + "/a.queue", "x", error));
        EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
        ::chmod(locked.c_str(), 0700);
    }
}

TEST(SafeFileWriter, AFolderDescriptorKeepsTheWriteInThatFolderWithTheNewMode) {
    Folder folder;
    // An empty name makes File return the folder's own path with a slash at the end, so this opens
    // the folder itself.
    const int fd = ::open(folder.File("").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const mode_t previous = ::umask(022);
    std::string error;
    // The file must appear as "7.csv" directly in the descriptor's folder, although the longer
    // path is passed too. Under umask 022 a usual new file would be 0644, so 0600 shows that the
    // mode argument was used.
    const bool written = ReplaceFileAt(fd, "7.csv", "time\n", 0600, "History/7.csv", error);
    ::umask(previous);
    ::close(fd);
    ASSERT_TRUE(written) << error;
    EXPECT_EQ(ModeOf(folder.File("7.csv")), 0600u);
    EXPECT_EQ(Read(folder.File("7.csv")), "time\n");
    EXPECT_EQ(folder.Entries(), std::set<std::string>{"7.csv"});
}
