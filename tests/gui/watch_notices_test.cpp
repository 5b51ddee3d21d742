// The watch's notices: on the desktop naming the village, their markup escaped,
// with "Open" where the notification server offers actions, and that action
// raising the village's window; through the tests' recording server and
// through Debian's dunst. Without a server the window says so beside "Notify me".
// Each test starts a session bus of its own, which the notification library
// keeps for the rest of the process: ctest runs each in a process of its own.
#include <gtest/gtest.h>
#include <wx/stattext.h>

#include <string>
#include <vector>

#include "app/main_frame.h"
#include "base/clock.h"
#include "gui/gui_test_support.h"
#include "session/config_reader.h"
#include "session/program_settings.h"
#include "session/session_model.h"
#include "support/manual_scheduler.h"
#include "support/notification_bus.h"
#include "ui/desktop_notice.h"
#include "ui/main/main_panel.h"
#include "ui/section/section_panel.h"
#include "ui/section/section_window.h"
#include "ui/section/status_line.h"
#include "ui/ui_context.h"

namespace {

const WatchNotice WoodFull{"Wood is full", "The Wood store of <b>Hill</b> & co is full."};
const char* const EscapedWoodFull =
    "&lt;b&gt;Hill&lt;/b&gt; &amp; co: Wood is full\t"
    "The Wood store of &lt;b&gt;Hill&lt;/b&gt; &amp; co is full.";

/// The main window logged in to an account whose first village is "<b>Hill</b> & co",
/// with that village's Resources window open; nothing is read from a server.
class WatchNoticesTest : public testing::Test {
protected:
    WatchNoticesTest() : scheduler_(WallClockNow()) {
        ui_.Context().watchScheduler = &scheduler_;
        frame_ = new MainFrame(ui_.Context(), "Quorvel Bot", wxDefaultPosition, wxSize(320, 320),
                               Config());
        Account account = SampleAccount();
        account.villages[0].name = "<b>Hill</b> & co";
        LogIn(Panel().Model(), account);
        section_ =
            new SectionWindow(ui_.Context(), frame_, "Quorvel Bot - Resources", Section::Resources,
                              Panel().Model(), wxDefaultPosition, wxSize(840, 520));
        notifier_ = std::make_unique<DesktopNotifier>(
            Panel().Model(), ui_.Context().sectionWindows,
            [this](size_t village) { Panel().OpenVillage(village); });
    }
    ~WatchNoticesTest() override {
        notifier_.reset();
        DestroyAllTopLevelWindows();
        TestLog::Instance().errors.clear();
    }
    MainPanel& Panel() { return *frame_->Panel(); }
    SectionPanel& Section() { return *section_->Panel(); }
    static void SetNotify(bool on) {
        ProgramSettings settings = ProgramSettings::Load();
        settings.SetNotify(on);
        std::string error;
        ASSERT_TRUE(settings.Save(error)) << error;
    }

    ScopedWorkingDirectory dir_;
    RecordingPrompts prompts_;
    TestUi ui_{prompts_};
    ManualScheduler scheduler_;
    MainFrame* frame_ = nullptr;
    SectionWindow* section_ = nullptr;
    std::unique_ptr<DesktopNotifier> notifier_;
};

TEST_F(WatchNoticesTest, ANoticeNamesItsVillageAndItsOpenRaisesTheVillagesWindow) {
    NotificationBus bus(NoticeServer::RecordingWithActions);
    KeepRunningWhenTheSessionBusCloses();
    SetNotify(false);
    notifier_->Tell({"Clay is full", "The Clay store of <b>Hill</b> & co is full."}, 0);
    EXPECT_EQ(Section().StatusText()->GetValue().utf8_string(),
              "The Clay store of <b>Hill</b> & co is full.")
        << "the status line has it with Notify me off";
    SetNotify(true);
    notifier_->Tell(WoodFull, 0);
    ASSERT_TRUE(bus.WaitForCount(1));
    EXPECT_EQ(bus.Received(), std::vector<std::string>{EscapedWoodFull});
    ASSERT_EQ(bus.Actions().size(), 1u);
    EXPECT_EQ(bus.Actions()[0].substr(bus.Actions()[0].find('\t')), "\tOpen");
    EXPECT_EQ(Section().StatusText()->GetValue().utf8_string(), WoodFull.body);

    section_->Hide();
    ASSERT_TRUE(bus.InvokeLastAction());
    EXPECT_TRUE(WaitUntil([&] { return section_->IsShown(); }));

    // A village without a window of its own: the main window comes with its row.
    frame_->Hide();
    notifier_->Tell({"Iron is full", "The Iron store of Hillfort is full."}, 1);
    ASSERT_TRUE(bus.WaitForCount(2));
    ASSERT_TRUE(bus.InvokeLastAction());
    EXPECT_TRUE(WaitUntil([&] { return frame_->IsShown(); }));
    EXPECT_TRUE(prompts_.messages.empty());
}

TEST_F(WatchNoticesTest, AServerWithoutActionsGetsNoOpen) {
    NotificationBus bus(NoticeServer::Recording);
    KeepRunningWhenTheSessionBusCloses();
    notifier_->Tell(WoodFull, 0);
    ASSERT_TRUE(bus.WaitForCount(1));
    EXPECT_EQ(bus.Received(), std::vector<std::string>{EscapedWoodFull});
    EXPECT_EQ(bus.Actions(), std::vector<std::string>{""});
    // The watch's end is the account's: it names no village and offers nothing.
    notifier_->Tell({"Watching stopped", "Stopped: the password is no longer accepted."},
                    std::nullopt);
    ASSERT_TRUE(bus.WaitForCount(2));
    EXPECT_EQ(bus.Received()[1], "Watching stopped\tStopped: the password is no longer accepted.");
    EXPECT_EQ(Section().StatusText()->GetValue(), "Stopped: the password is no longer accepted.");
}

TEST_F(WatchNoticesTest, DunstShowsTheNoticeAndItsOpenRaisesTheVillagesWindow) {
    NotificationBus bus(NoticeServer::Dunst);
    KeepRunningWhenTheSessionBusCloses();
    notifier_->Tell(WoodFull, 0);
    ASSERT_TRUE(bus.WaitForCount(1));
    section_->Hide();
    ASSERT_TRUE(bus.InvokeLastAction());
    EXPECT_TRUE(WaitUntil([&] { return section_->IsShown(); }));
    EXPECT_TRUE(TestLog::Instance().errors.empty());
}

TEST_F(WatchNoticesTest, WithoutANotificationServerTheWindowSaysSoBesideNotifyMe) {
    NotificationBus bus(NoticeServer::None);
    KeepRunningWhenTheSessionBusCloses();
    EXPECT_FALSE(Section().NoticeProblemText()->IsShown());
    notifier_->Tell(WoodFull, 0);
    EXPECT_TRUE(Section().NoticeProblemText()->IsShown());
    EXPECT_EQ(Section().NoticeProblemText()->GetLabelText(),
              "No notification server runs: notices show here only");
    EXPECT_EQ(Section().StatusText()->GetValue().utf8_string(), WoodFull.body);
    notifier_->Tell({"Clay is full", "The Clay store of Hillfort is full."}, 0);
    EXPECT_EQ(Section().StatusText()->GetValue(), "The Clay store of Hillfort is full.");
    EXPECT_TRUE(prompts_.messages.empty());
    EXPECT_TRUE(TestLog::Instance().errors.empty());
}

}  // namespace
