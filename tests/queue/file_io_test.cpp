#include "queue/file_io.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

namespace {
/// A fresh folder under the system's temporary directory, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        char pattern[] = "/tmp/quorvel-file-io-XXXXXX";
        path_ = ::mkdtemp(pattern) ? pattern : "";
    }
    ~TempFolder() {
        ::chmod(path_.c_str(), 0700);
        std::system(("rm -rf '" + path_ + "'").c_str());
    }
    const std::string& Path() const { return path_; }

    /// Names of the entries in the folder.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        if (DIR* dir = ::opendir(path_.c_str())) {
            while (dirent* e = ::readdir(dir))
                if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                    names.push_back(e->d_name);
            ::closedir(dir);
        }
        return names;
    }

private:
    std::string path_;
};
}  // namespace

TEST(FileIo, WriteThenReadGivesTheSameBytes) {
    TempFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    const std::string path = folder.Path() + "/plan.queue";
    const std::string content("UPDATE:id=1;\n\0binary\xff", 21);
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(path, content, error)) << error;
    ASSERT_TRUE(WriteFileAtomically(path, content, error)) << error;  // replaces
    std::string read;
    ASSERT_TRUE(ReadWholeFile(path, read, error)) << error;
    EXPECT_EQ(read, content);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"plan.queue"});
}

TEST(FileIo, ReadingAMissingFileSaysWhy) {
    std::string content = "kept";
    std::string error;
    EXPECT_FALSE(ReadWholeFile("/nonexistent-quorvel/a.queue", content, error));
    EXPECT_EQ(content, "kept");
    EXPECT_NE(error.find("/nonexistent-quorvel/a.queue"), std::string::npos);
    EXPECT_NE(error.find("No such file"), std::string::npos);
}

TEST(FileIo, FailedWritesLeaveNoTemporaryFile) {
    TempFolder folder;
    std::string error;
    // The target is a folder: the rename fails after the temporary file was written.
    const std::string target = folder.Path() + "/taken";
    ASSERT_EQ(::mkdir(target.c_str(), 0700), 0);
    EXPECT_FALSE(WriteFileAtomically(target, "x", error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"taken"});

    EXPECT_FALSE(WriteFileAtomically(folder.Path() + "/missing/a.queue", "x", error));
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
    EXPECT_FALSE(WriteFileAtomically("", "x", error));

    // A file where a folder should be: nothing can be created below it.
    const std::string file = folder.Path() + "/plain";
    ASSERT_TRUE(WriteFileAtomically(file, "x", error)) << error;
    EXPECT_FALSE(WriteFileAtomically(file + "/a.queue", "x", error));
    EXPECT_NE(error.find("Not a directory"), std::string::npos) << error;
    EXPECT_EQ(folder.Entries().size(), 2u);
}

TEST(FileIo, UnwritableFolderIsReported) {
    TempFolder folder;
    std::string error;
    // A regular file where the folder should be stops every user, root too.
    const std::string notAFolder = folder.Path() + "/plain";
    ASSERT_TRUE(WriteFileAtomically(notAFolder, "x", error)) << error;
    EXPECT_FALSE(WriteFileAtomically(notAFolder + "/a.queue", "x", error));
    EXPECT_NE(error.find(notAFolder + "/a.queue"), std::string::npos) << error;
    EXPECT_NE(error.find("Not a directory"), std::string::npos) << error;
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"plain"});

    // Permissions stop everyone but root, who may write into any folder.
    if (::geteuid() != 0) {
        const std::string locked = folder.Path() + "/locked";
        ASSERT_EQ(::mkdir(locked.c_str(), 0500), 0);
        EXPECT_FALSE(WriteFileAtomically(locked + "/a.queue", "x", error));
        EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
        ::chmod(locked.c_str(), 0700);
    }
}

/// Lets this process write files of at most `bytes` while alive, as a full disk
/// would; a write beyond it fails with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST(FileIo, FullDiskIsReportedAndKeepsTheOldFile) {
    TempFolder folder;
    const std::string path = folder.Path() + "/plan.queue";
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(path, "UPDATE:id=1;\n", error)) << error;
    {
        FileSizeLimit full(8);
        EXPECT_FALSE(WriteFileAtomically(path, std::string(4096, 'x'), error));
    }
    EXPECT_NE(error.find("Cannot write"), std::string::npos) << error;
    EXPECT_NE(error.find("File too large"), std::string::npos) << error;
    std::string kept;
    ASSERT_TRUE(ReadWholeFile(path, kept, error)) << error;
    EXPECT_EQ(kept, "UPDATE:id=1;\n");
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"plan.queue"});
}
