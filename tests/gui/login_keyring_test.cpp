// The login page with the desktop keyring (an in-memory one): the Remember
// password box, the stored password at start and for another user name,
// config.ini's password and the offer to move it, and a keyring that cannot
// be used or never answers.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <memory>

#include "app/main_frame.h"
#include "gui/fake_keyring.h"
#include "gui/gui_test_support.h"
#include "gui/widget_inspection.h"
#include "keyring/secret_service_keyring.h"
#include "keyring/secret_service_process.h"
#include "session/config_reader.h"
#include "session/program_settings.h"
#include "support/game_world_process.h"
#include "ui/main/main_panel.h"

namespace {

/// The note under the box, on one line: it wraps to the page's width.
wxString NoteText(const LoginPage& page) {
    wxString note = page.KeyringNoteText()->GetLabelText();
    note.Replace("\n", " ");
    return note;
}

/// alice's password in the small world.
const std::string kPassword = "s3cret pass&word";

/// The bot in a fresh folder in front of a frozen local world, with a keyring of the test's own.
class LoginKeyringTest : public testing::Test {
protected:
    LoginKeyringTest() : world_(GameWorldFile("small.json"), {"--frozen"}) {}

    void SetUp() override {
        std::filesystem::create_directory("Logs");
        std::filesystem::create_directory("Queues");
    }
    void TearDown() override { DestroyAllTopLevelWindows(); }

    std::string Server() const {
        return "Server:127.0.0.1:" + std::to_string(world_.port()) + ";\n";
    }
    FakeKeyring::Key Alice() const {
        return {"http://127.0.0.1:" + std::to_string(world_.port()), "alice"};
    }

    MainPanel& StartBot(const std::string& config) {
        WriteTextFile("config.ini", config + Server());
        if (!ui_) ui_ = std::make_unique<TestUi>(prompts_, progress_, *startKeyring_);
        frame_ = new MainFrame(ui_->Context(), "Quorvel Bot", wxDefaultPosition, wxSize(320, 320),
                               ReadConfig());
        return *frame_->Panel();
    }

    /// The user moves on from the user-name field to the password.
    void LeaveUserNameForPassword(MainPanel& panel) {
        wxFocusEvent leave(wxEVT_KILL_FOCUS, panel.Login().UserName()->GetId());
        leave.SetWindow(panel.Login().Password());
        leave.SetEventObject(panel.Login().UserName());
        panel.Login().UserName()->ProcessWindowEvent(leave);
        PumpEvents();
    }

    /// Every file below the working folder holds none of these bytes.
    void ExpectInNoFile(const std::string& secret) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(".")) {
            if (!entry.is_regular_file() || entry.path().filename() == "config.ini") continue;
            EXPECT_EQ(ReadTextFile(entry.path().string()).find(secret), std::string::npos)
                << entry.path();
        }
    }

    ScopedWorkingDirectory dir_;
    GameWorldProcess world_;
    RecordingPrompts prompts_;
    RecordingProgressFactory progress_;
    FakeKeyring keyring_;
    /// The keyring the bot starts with.
    PasswordKeyring* startKeyring_ = &keyring_;
    std::unique_ptr<TestUi> ui_;
    MainFrame* frame_ = nullptr;
};

TEST_F(LoginKeyringTest, StoredPasswordFillsTheFieldAndAutoLoginUsesIt) {
    keyring_.passwords[Alice()] = kPassword;
    MainPanel& panel = StartBot("Username:alice;\nAutologin:true;\n");
    EXPECT_TRUE(prompts_.messages.empty());
    EXPECT_EQ(panel.CurrentPage(), VILLAGE_SELECTION_PAGE);
    EXPECT_EQ(panel.Login().Password()->GetValue(), kPassword);
    EXPECT_TRUE(panel.Login().RememberPassword()->IsChecked());
    EXPECT_EQ(keyring_.calls, std::vector<std::string>({"check", "lookup alice", "store alice"}));
    EXPECT_EQ(frame_->GetTitle().find(kPassword), wxString::npos);
    ExpectInNoFile(kPassword);
}

TEST_F(LoginKeyringTest, ConfigPasswordWinsAndReplacesTheStoredOne) {
    keyring_.passwords[Alice()] = "an old one";
    MainPanel& panel = StartBot("Username:alice;\nPassword:" + kPassword + ";\nAutologin:true;\n");
    EXPECT_EQ(panel.CurrentPage(), VILLAGE_SELECTION_PAGE);
    EXPECT_EQ(panel.Login().Password()->GetValue(), kPassword);
    EXPECT_EQ(keyring_.passwords[Alice()], kPassword) << "the box was checked: it was stored";
}

struct RememberCase {
    const char* name;
    bool storedBefore;
    bool checked;
    bool storedAfter;
};

class RememberTest : public LoginKeyringTest, public testing::WithParamInterface<RememberCase> {};

TEST_P(RememberTest, SuccessfulLoginKeepsThePasswordAsTheBoxSays) {
    const RememberCase& c = GetParam();
    if (c.storedBefore) keyring_.passwords[Alice()] = kPassword;
    MainPanel& panel = StartBot("Username:alice;\n");
    EXPECT_EQ(panel.Login().RememberPassword()->IsChecked(), c.storedBefore);
    EXPECT_TRUE(panel.Login().RememberPassword()->IsEnabled());
    panel.Login().Password()->SetValue(kPassword);
    panel.Login().RememberPassword()->SetValue(c.checked);
    ClickButton(panel.Login().LoginButton());
    EXPECT_EQ(panel.CurrentPage(), VILLAGE_SELECTION_PAGE);
    EXPECT_EQ(keyring_.passwords.count(Alice()), c.storedAfter ? 1u : 0u);
    if (c.storedAfter) {
        EXPECT_EQ(keyring_.passwords[Alice()], kPassword);
    }
    ExpectInNoFile(kPassword);
}

INSTANTIATE_TEST_SUITE_P(
    Box, RememberTest,
    testing::Values(RememberCase{"CheckedStores", false, true, true},
                    RememberCase{"CheckedKeeps", true, true, true},
                    RememberCase{"UncheckedRemoves", true, false, false},
                    RememberCase{"UncheckedStoresNothing", false, false, false}),
    [](const testing::TestParamInfo<RememberCase>& info) { return info.param.name; });

TEST_F(LoginKeyringTest, RejectedLoginStoresNothing) {
    MainPanel& panel = StartBot("Username:alice;\n");
    panel.Login().Password()->SetValue("not it");
    panel.Login().RememberPassword()->SetValue(true);
    ClickButton(panel.Login().LoginButton());
    EXPECT_EQ(panel.CurrentPage(), LOGIN_PAGE);
    EXPECT_TRUE(keyring_.passwords.empty());
    EXPECT_EQ(keyring_.calls, std::vector<std::string>({"check", "lookup alice"}));
}

TEST_F(LoginKeyringTest, WithoutAKeyringTheBoxIsOffAndSaysWhyAndLoginGoesOn) {
    keyring_.unavailable = "no keyring here.";
    MainPanel& panel = StartBot("Username:alice;\nPassword:" + kPassword + ";\nAutologin:true;\n");
    EXPECT_TRUE(prompts_.messages.empty());
    EXPECT_EQ(panel.CurrentPage(), VILLAGE_SELECTION_PAGE);
    wxCheckBox* box = panel.Login().RememberPassword();
    EXPECT_FALSE(box->IsEnabled());
    EXPECT_FALSE(box->IsChecked());
    EXPECT_EQ(box->GetToolTipText(),
              "Your password cannot be kept in the desktop keyring: no keyring here.");
    EXPECT_EQ(keyring_.calls, std::vector<std::string>({"check"}));
    EXPECT_FALSE(panel.Login().KeyringNoteText()->IsShown()) << "no offer without a keyring";
}

TEST_F(LoginKeyringTest, KeyringThatNeverAnswersIsCancelledLikeEveryWait) {
    keyring_.hangs = true;
    progress_.cancelWhen = [] { return true; };
    MainPanel& panel = StartBot("Username:alice;\n");
    ASSERT_EQ(progress_.opened.size(), 1u);
    EXPECT_EQ(progress_.opened[0].title, "Quorvel Bot - Keyring");
    EXPECT_TRUE(progress_.opened[0].closed);
    EXPECT_TRUE(prompts_.messages.empty());
    EXPECT_EQ(panel.CurrentPage(), LOGIN_PAGE);
    EXPECT_TRUE(panel.Login().UserName()->IsEnabled());
    EXPECT_FALSE(panel.Login().RememberPassword()->IsEnabled());
    EXPECT_EQ(panel.Login().RememberPassword()->GetToolTipText(),
              "Your password cannot be kept in the desktop keyring: you stopped waiting for it.");

    // The login then goes on without the keyring.
    keyring_.hangs = false;
    progress_.cancelWhen = nullptr;
    panel.Login().Password()->SetValue(kPassword);
    ClickButton(panel.Login().LoginButton());
    EXPECT_EQ(panel.CurrentPage(), VILLAGE_SELECTION_PAGE);
    EXPECT_EQ(keyring_.calls, std::vector<std::string>({"check"}));
}

TEST_F(LoginKeyringTest, ConfigPasswordIsOfferedOnceAndMovedOnRequest) {
    const std::string config = "Username:alice;\nPassword:" + kPassword + ";\n";
    MainPanel& panel = StartBot(config);
    LoginPage& page = panel.Login();
    ASSERT_TRUE(page.KeyringNoteText()->IsShown());
    EXPECT_EQ(NoteText(page), "Your password stands in " + FullConfigPath() + " as plain text.");
    EXPECT_TRUE(page.MoveToKeyringButton()->IsShown());
    EXPECT_EQ(page.MoveToKeyringButton()->GetLabelText(), "Move to keyring");
    EXPECT_TRUE(HasFolderFlag("keyring-offer-shown"));

    ClickButton(page.MoveToKeyringButton());
    EXPECT_EQ(keyring_.passwords[Alice()], kPassword);
    EXPECT_TRUE(page.RememberPassword()->IsChecked());
    EXPECT_TRUE(page.KeyringNoteText()->IsShown());
    EXPECT_EQ(NoteText(page),
              "Your password is now in the keyring. Remove the Password: line from " +
                  FullConfigPath() + ".");
    EXPECT_FALSE(page.MoveToKeyringButton()->IsShown());
    EXPECT_EQ(ReadTextFile("config.ini"), config + Server()) << "config.ini is never written";
    ExpectInNoFile(kPassword);

    // The next start in the same folder offers nothing.
    DestroyAllTopLevelWindows();
    keyring_.passwords.clear();
    MainPanel& again = StartBot(config);
    EXPECT_FALSE(again.Login().KeyringNoteText()->IsShown());
    EXPECT_FALSE(again.Login().MoveToKeyringButton()->IsShown());
}

TEST_F(LoginKeyringTest, NoteStaysHiddenWhenThePageIsShownAgain) {
    MainPanel& panel = StartBot("Username:alice;\n");
    panel.EndSession(false);
    EXPECT_FALSE(panel.Login().KeyringNoteText()->IsShown());
    EXPECT_FALSE(panel.Login().MoveToKeyringButton()->IsShown());
    EXPECT_TRUE(panel.Login().RememberPassword()->IsShown());
}

TEST_F(LoginKeyringTest, KeyringThatFailsAfterTheLoginKeepsTheLogin) {
    keyring_.storeFails = "the keyring is locked.";
    MainPanel& panel = StartBot("Username:alice;\nPassword:" + kPassword + ";\n");
    panel.Login().RememberPassword()->SetValue(true);
    ClickButton(panel.Login().LoginButton());
    EXPECT_TRUE(prompts_.messages.empty());
    EXPECT_EQ(panel.CurrentPage(), VILLAGE_SELECTION_PAGE);
    EXPECT_FALSE(panel.Login().RememberPassword()->IsEnabled());
    EXPECT_EQ(panel.Login().RememberPassword()->GetToolTipText(),
              "Your password cannot be kept in the desktop keyring: the keyring is locked.");
}

TEST_F(LoginKeyringTest, AnotherUserNameBringsItsOwnStoredPassword) {
    keyring_.passwords[{Alice().first, "bob"}] = "bob's";
    MainPanel& panel = StartBot("Username:alice;\n");
    LoginPage& page = panel.Login();
    EXPECT_TRUE(page.Password()->IsEmpty());
    EXPECT_FALSE(page.RememberPassword()->IsChecked());

    page.UserName()->SetValue("bob");
    LeaveUserNameForPassword(panel);
    EXPECT_EQ(page.Password()->GetValue(), "bob's");
    EXPECT_TRUE(page.RememberPassword()->IsChecked());

    // Another name: bob's password goes from the field.
    page.UserName()->SetValue("alice");
    EXPECT_TRUE(page.Password()->IsEmpty());
    LeaveUserNameForPassword(panel);
    EXPECT_TRUE(page.Password()->IsEmpty());
    EXPECT_FALSE(page.RememberPassword()->IsChecked());
}

TEST_F(LoginKeyringTest, LoginRightAfterTypingAUserNameUsesItsStoredPassword) {
    keyring_.passwords[Alice()] = kPassword;
    MainPanel& panel = StartBot("Username:someone;\n");
    panel.Login().UserName()->SetValue("alice");
    ClickButton(panel.Login().LoginButton());
    EXPECT_EQ(panel.CurrentPage(), VILLAGE_SELECTION_PAGE);
    EXPECT_EQ(panel.Login().Password()->GetValue(), kPassword);
    EXPECT_EQ(keyring_.passwords[Alice()], kPassword) << "kept: the keyring gave it";
}

/// The same page with GNOME Keyring itself on a private bus.
class DesktopKeyringLoginTest : public LoginKeyringTest {
protected:
    DesktopKeyringLoginTest() { startKeyring_ = &desktopKeyring_; }

    SecretServiceProcess desktop_;
    SecretServiceKeyring desktopKeyring_;
};

TEST_F(DesktopKeyringLoginTest, RememberedPasswordLogsInAtTheNextStartAndIsForgottenOnRequest) {
    MainPanel& first = StartBot("Username:alice;\nPassword:" + kPassword + ";\nAutologin:true;\n");
    EXPECT_TRUE(first.Login().RememberPassword()->IsEnabled());
    EXPECT_EQ(first.CurrentPage(), VILLAGE_SELECTION_PAGE);
    CancelToken cancel;
    const KeyringAccount alice{Alice().first, "alice"};
    EXPECT_EQ(desktopKeyring_.Lookup(alice, cancel), std::nullopt) << "the box was not checked";

    first.EndSession(false);
    first.Login().RememberPassword()->SetValue(true);
    ClickButton(first.Login().LoginButton());
    EXPECT_EQ(first.CurrentPage(), VILLAGE_SELECTION_PAGE);
    EXPECT_EQ(desktopKeyring_.Lookup(alice, cancel), kPassword);

    // Without Password: in config.ini, the keyring's password logs in.
    DestroyAllTopLevelWindows();
    MainPanel& second = StartBot("Username:alice;\nAutologin:true;\n");
    EXPECT_TRUE(prompts_.messages.empty());
    EXPECT_EQ(second.CurrentPage(), VILLAGE_SELECTION_PAGE);
    EXPECT_TRUE(second.Login().RememberPassword()->IsChecked());
    ExpectInNoFile(kPassword);

    second.EndSession(false);
    second.Login().RememberPassword()->SetValue(false);
    ClickButton(second.Login().LoginButton());
    EXPECT_EQ(second.CurrentPage(), VILLAGE_SELECTION_PAGE);
    EXPECT_EQ(desktopKeyring_.Lookup(alice, cancel), std::nullopt);
}

}  // namespace
