// Queue files against a hostile folder: a symbolic link is replaced by a file of
// its own and the file it pointed to left as it was; a file-size limit is an
// ordinary write error.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <functional>
#include <set>

#include "gui/gui_test_support.h"
#include "gui/section_test_support.h"
#include "ui/section/build_queue_panel.h"

namespace fs = std::filesystem;

namespace {
const char* const ExampleFile = "UPDATE:id=1;\nUPDATE:id=3;\nUPDATE:id=3;\nUPDATE:id=5;\n";

int ModeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1;
}

class QueueFileGuardsTest : public testing::Test {
protected:
    void SetUp() override {
        previousMask_ = ::umask(022);
        char pattern[] = "/tmp/quorvel-outside-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        outsideFolder_ = pattern;
        fs::create_directory("Queues");
        page_ = OpenQueuePage(AccountWith(QueueFileVillage()), prompts_);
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
        const std::string target = outsideFolder_ + "/" + fs::path(link).filename().string();
        WriteTextFile(target, "precious\n");
        ::chmod(target.c_str(), 0640);
        EXPECT_EQ(::symlink(target.c_str(), link.c_str()), 0);
        return target;
    }

    ScopedWorkingDirectory dir_;
    SectionPrompts prompts_;
    BuildQueuePanel* page_ = nullptr;
    std::string outsideFolder_;
    mode_t previousMask_ = 0;
};

TEST_F(QueueFileGuardsTest, SaveAndSetActiveReplaceTheLinkAndLeaveItsFileAlone) {
    const struct {
        const char* name;
        std::string path;
        std::function<void()> run;
    } operations[] = {
        {"Save", "Queues/linked.queue",
         [this] {
             prompts_.fileAnswers.push_back("Queues/linked.queue");
             prompts_.answers.push_back(Answer::Affirmative);  // replace the existing "file"
             Click(page_->SaveButton());
         }},
        {"SetActive", "Queues/QUEUE_RESOURCES_ACTIVE", [this] { Click(page_->SetActiveButton()); }},
    };
    for (const auto& operation : operations) {
        SCOPED_TRACE(operation.name);
        const std::string target = LinkOutside(operation.path);
        operation.run();
        EXPECT_FALSE(fs::is_symlink(operation.path));
        EXPECT_EQ(ReadTextFile(operation.path), ExampleFile);
        EXPECT_EQ(ModeOf(operation.path), 0644);  // the usual mode, not the linked file's
        EXPECT_EQ(ReadTextFile(target), "precious\n");
        EXPECT_EQ(ModeOf(target), 0640);
    }
}

TEST_F(QueueFileGuardsTest, ASizeLimitIsReportedAndKeepsTheOldFile) {
    const std::string active = "Queues/QUEUE_RESOURCES_ACTIVE";
    WriteTextFile(active, "UPDATE:id=6;\n");
    // The limit's signal is ignored at start; this test stands in for the start.
    void (*previousHandler)(int) = ::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limit = saved;
    limit.rlim_cur = 20;  // the queue's 52 bytes do not fit
    ::setrlimit(RLIMIT_FSIZE, &limit);
    Click(page_->SetActiveButton());
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, previousHandler);

    ASSERT_EQ(prompts_.messages.size(), 1u);
    const std::string box = prompts_.messages[0].message.utf8_string();
    EXPECT_EQ(box.rfind("The queue was not set as active.\n\n", 0), 0u) << box;
    EXPECT_NE(box.find(": File too large"), std::string::npos) << box;
    EXPECT_EQ(page_->StatusBox()->GetValue(), "The queue was not set as active.");
    EXPECT_EQ(ReadTextFile(active), "UPDATE:id=6;\n");
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator("Queues"))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, std::set<std::string>{"QUEUE_RESOURCES_ACTIVE"});
}
}  // namespace
