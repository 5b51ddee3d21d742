// Queue files that are symbolic links: every save replaces the link with a file
// of its own and leaves the file it pointed to as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "gui/gui_test_support.h"
#include "gui/section_test_support.h"
#include "ui/section/build_queue_panel.h"
#include "ui/section/section_ids.h"

namespace fs = std::filesystem;

namespace {
const char* const ExampleFile = "UPDATE:id=1;\nUPDATE:id=3;\nUPDATE:id=3;\nUPDATE:id=5;\n";

// Permission bits without the file type: a regular file's 0100644 gives 0644. stat follows links,
// so a link reports its target's mode. Returns -1 if the call fails.
int ModeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1;
}

class QueueFileLinksTest : public testing::Test {
protected:
    void SetUp() override {
        // Fixes the mask so that a file created with 0666 ends up as 0644 whatever the
        // environment. The mask belongs to the whole process, hence the restore in TearDown.
        previousMask_ = ::umask(022);
        // A writable array, because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/quorvel-outside-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        outsideFolder_ = pattern;
        fs::create_directory("Queues");
        page_ = OpenQueuePage(AccountWith(QueueFileVillage()));
        AddRow(page_, "Woodcutter", "3", "2");
        AddRow(page_, "Clay Pit", "2", "1");
    }
    void TearDown() override {
        DestroyAllTopLevelWindows();
        fs::remove_all(outsideFolder_);
        ::umask(previousMask_);
    }
    /// A 0640 file outside the working folder and a link to it at `link`.
    std::string LinkOutside(const std::string& link) {
        // The target keeps the link's file name: Queues/linked.queue points to linked.queue in the
        // outside folder. Its path is absolute, since a relative one would be resolved from the
        // link's own folder.
        const std::string target = outsideFolder_ + "/" + fs::path(link).filename().string();
        WriteTextFile(target, "precious\n");
        ::chmod(target.c_str(), 0640);
        // symlink fails if the path is already taken, so each operation needs a path of its own.
        EXPECT_EQ(::symlink(target.c_str(), link.c_str()), 0);
        return target;
    }

    ScopedWorkingDirectory dir_;
    SectionPrompts prompts_;
    BuildQueuePanel* page_ = nullptr;
    std::string outsideFolder_;
    mode_t previousMask_ = 0;
};

TEST_F(QueueFileLinksTest, SaveAndSetActiveReplaceTheLinkAndLeaveItsFileAlone) {
    const struct {
        const char* name;
        // Serves both as the place of the link and as the file checked afterwards.
        std::string path;
        std::function<void()> run;
    } operations[] = {
        {"Save", "Queues/linked.queue",
         [this] {
             prompts_.fileAnswers.push_back("Queues/linked.queue");
             prompts_.answers.push_back(Answer::Affirmative);  // replace the existing "file"
             Click(page_, ID_SAVE_QUEUE_BUTTON);
         }},
        {"SetActive", "Queues/QUEUE_RESOURCES_ACTIVE",
         [this] { Click(page_, ID_SET_ACTIVE_BUTTON); }},
    };
    // Both operations run on the same page with the same rows, so one expected text fits both.
    for (const auto& operation : operations) {
        SCOPED_TRACE(operation.name);
        const std::string target = LinkOutside(operation.path);
        operation.run();
        // Checked without following the link. The two checks after it do follow links, so they
        // could not tell a replaced link from one written through.
        EXPECT_FALSE(fs::is_symlink(operation.path));
        EXPECT_EQ(ReadTextFile(operation.path), ExampleFile);
        EXPECT_EQ(ModeOf(operation.path), 0644);  // the usual mode, not the linked file's
        EXPECT_EQ(ReadTextFile(target), "precious\n");
        // 0640 differs from the 0644 expected above, so a mode copied in either direction would
        // show.
        EXPECT_EQ(ModeOf(target), 0640);
    }
}
}  // namespace
