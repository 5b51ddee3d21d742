#include "queue/file_io.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <gtest/gtest.h>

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
                if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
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
    if (::geteuid() == 0) GTEST_SKIP() << "root may write into any folder";
    TempFolder folder;
    ASSERT_EQ(::chmod(folder.Path().c_str(), 0500), 0);
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(folder.Path() + "/a.queue", "x", error));
    EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
    ::chmod(folder.Path().c_str(), 0700);
    EXPECT_TRUE(folder.Entries().empty());
}
