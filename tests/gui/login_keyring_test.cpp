// The login page with the desktop keyring (an in-memory one, and GNOME
// Keyring on a private bus): the Remember password box, the stored password
// at start and for another user name or server, who logged in last,
// config.ini's password and the offer to move it, and a keyring that cannot
// be used, is slow or never answers: it never holds the login.
#include <gtest/gtest.h>
#include <libsecret/secret.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <filesystem>

#include "app/main_frame.h"
#include "gui/fake_keyring.h"
#include "gui/gui_test_support.h"
#include "gui/widget_inspection.h"
#include "keyring/secret_service_keyring.h"
#include "keyring/secret_service_process.h"
#include "net/server_address.h"
#include "session/config_reader.h"
#include "session/program_settings.h"
#include "support/game_world_process.h"
#include "support/scripted_server.h"
#include "ui/main/keyring_note.h"
#include "ui/main/main_panel.h"
#include "ui/main/village_list.h"
#include "ui/ui_context.h"

namespace {

/// The note's text on one line: it wraps to the page's width.
wxString NoteText(const KeyringNote& note) {
    // Each line break becomes one space, so tests can compare the result with the one-line texts
    // below, whatever width the page wraps to.
    wxString text = note.Shown();
    text.Replace("\n", " ");
    return text;
}

// True only when the button is visible and carries this label. The same button serves "&Cancel"
// and "&Move to keyring", so visibility alone would not tell which is offered. GetLabel() keeps
// the mnemonic ampersand, so the label must be passed with it.
bool ShowsButton(const KeyringNote& note, const wxString& label) {
    return note.Button()->IsShown() && note.Button()->GetLabel() == label;
}

// The ellipsis is not ASCII, so the text goes through FromUTF8; a plain conversion to wxString
// would depend on the current locale.
const wxString kLookingUp =
    wxString::FromUTF8("Looking for your password in the desktop keyring\u2026");
const wxString kStoring = wxString::FromUTF8("Saving your password in the desktop keyring\u2026");
const wxString kNotRunning =
    "No keyring is running, so the password cannot be remembered. Start your desktop's keyring "
    "(for example GNOME Keyring) and open Quorvel Bot again.";
const wxString kLocked =
    "The keyring stayed locked, so the password cannot be remembered. Unlock your desktop's "
    "keyring and open Quorvel Bot again.";
// The note after Cancel, expected on the login page and on the village page alike.
const wxString kStoppedWaiting =
    "You stopped waiting for the keyring, so the password is not remembered. Open Quorvel Bot "
    "again to use the keyring.";

/// alice's password in the small world.
const std::string kPassword = "s3cret pass&word";

/// The bot in a fresh folder in front of a frozen local world, with a keyring of the test's own.
class LoginKeyringTest : public testing::Test {
protected:
    // dir_ is declared before world_, so the working folder is set up before the game world's
    // process starts, and goes only after that process object is destroyed.
    LoginKeyringTest() : world_(GameWorldFile("small.json"), {"--frozen"}) {}

    void SetUp() override {
        std::filesystem::create_directory("Logs");
        std::filesystem::create_directory("Queues");
    }
    // The order matters. The windows go first, then Release() lets calls held by Hold() finish,
    // and only then can the count of running calls reach zero. Without the release, a test that
    // ends while calls are held would wait here in vain.
    void TearDown() override {
        DestroyAllTopLevelWindows();
        keyring_.Release();
        EXPECT_TRUE(KeyringCallsEnd()) << "the windows' keyring calls end with them";
    }

    /// Every keyring call has ended and its answer reached the window.
    bool KeyringCallsEnd() {
        // A test that never started the bot has no ui_ and so nothing to wait for. Tests assert
        // this before they read what the keyring holds or was asked, since the calls run on after
        // the click that began them.
        return !ui_ || WaitUntil([&] { return ui_->Context().operations.BackgroundCount() == 0; });
    }

    // This text is also half of the keyring's key, so it has to match what the login page shows in
    // its server field.
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(world_.port()); }
    std::string Server() const { return "Server:" + Address() + ";\n"; }
    // A password is kept per server and user: the same name at another address is another entry.
    FakeKeyring::Key Alice() const { return {Address(), "alice"}; }

    /// The bot started with config.ini holding `config` and the world's server.
    MainPanel& StartBot(const std::string& config) {
        // The server line is appended, so `config` must be empty or end with a newline. The file
        // is written anew each time, so a second start in one test drops whatever the first one's
        // config held.
        WriteTextFile("config.ini", config + Server());
        return StartBotAsItIs();
    }
    /// The bot started with the folder as it is.
    MainPanel& StartBotAsItIs() {
        // Built at the first start and kept for later ones, so recorded prompts and progress
        // dialogs add up over all starts of a test. startKeyring_ is read here and not earlier,
        // which lets a derived fixture's constructor choose another keyring.
        if (!ui_) ui_ = std::make_unique<TestUi>(prompts_, progress_, *startKeyring_);
        // The frame is not deleted here; DestroyAllTopLevelWindows() ends it. After that call
        // frame_ and any MainPanel or LoginPage reference taken from it must not be used, and the
        // test has to start the bot again.
        frame_ = new MainFrame(ui_->Context(), "Quorvel Bot", wxDefaultPosition, wxSize(320, 320),
                               ReadConfig());
        return *frame_->Panel();
    }
    /// The keyring has answered the start's question.
    static bool Started(MainPanel& panel) {
        // The box becoming enabled is the sign of the answer. With an unusable keyring it stays
        // disabled, so tests of that case cannot wait with this.
        return WaitUntil([&] { return panel.Login().RememberPassword()->IsEnabled(); });
    }
    // For logins that first need the keyring's password. Where the password is already at hand,
    // tests compare CurrentPage() directly after the start or the click, which also proves that
    // nothing was waited for.
    static bool ReachesVillages(MainPanel& panel) {
        return WaitUntil([&] { return panel.CurrentPage() == VILLAGE_SELECTION_PAGE; });
    }

    /// Every file below the working folder but config.ini holds none of these bytes.
    void ExpectInNoFile(const std::string& secret) {
        // Walks the whole tree, so Logs and Queues are searched too. config.ini is left out
        // because tests put the password there themselves.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(".")) {
            if (!entry.is_regular_file() || entry.path().filename() == "config.ini") continue;
            EXPECT_EQ(ReadTextFile(entry.path().string()).find(secret), std::string::npos)
                << entry.path();
        }
    }
    /// Types alice's name and password, ticks Remember password and logs in.
    void LogInRememberingAlice(MainPanel& panel) {
        // A failed ASSERT leaves only this helper, and the calling test runs on.
        ASSERT_TRUE(Started(panel));
        // The name is set first because a change of name can clear the password and the tick; set
        // afterwards, both stay as the test wants them.
        panel.Login().UserName()->SetValue("alice");
        panel.Login().Password()->SetValue(kPassword);
        panel.Login().RememberPassword()->SetValue(true);
        ClickButton(panel.Login().LoginButton());
        ASSERT_EQ(panel.CurrentPage(), VILLAGE_SELECTION_PAGE);
        ASSERT_TRUE(KeyringCallsEnd());
    }
    /// alice logs in with config.ini's password and Remember password ticked,
    /// while every keyring call waits (as for a prompt): the village page is shown.
    MainPanel& LogInWhileTheKeyringWaits() {
        // The password comes from config.ini so that the login itself needs nothing from the
        // keyring.
        MainPanel& panel = StartBot("Username:alice;\nPassword:" + kPassword + ";\n");
        EXPECT_TRUE(Started(panel));
        panel.Login().RememberPassword()->SetValue(true);
        // Held only once the start's question is answered, so the call that waits is the one the
        // login makes. The caller has to release it or cancel it; TearDown() releases whatever is
        // left.
        keyring_.Hold();
        ClickButton(panel.Login().LoginButton());
        EXPECT_EQ(panel.CurrentPage(), VILLAGE_SELECTION_PAGE);
        return panel;
    }
    /// Only the login's own progress dialog opened, and it is closed.
    void ExpectOnlyTheLoginProgressClosed() {
        // An ASSERT, because the next lines read opened[0], which does not exist in an empty list.
        ASSERT_EQ(progress_.opened.size(), 1u);
        EXPECT_EQ(progress_.opened[0].title, "Login Progress");
        EXPECT_TRUE(progress_.opened[0].closed);
    }

    ScopedWorkingDirectory dir_;
    GameWorldProcess world_;
    RecordingPrompts prompts_;
    RecordingProgressFactory progress_;
    FakeKeyring keyring_;
    /// The keyring the bot starts with.
    PasswordKeyring* startKeyring_ = &keyring_;
    // Declared after the prompts, the progress factory and the fake keyring it is built from, so
    // it is destroyed before them.
    std::unique_ptr<TestUi> ui_;
    MainFrame* frame_ = nullptr;
};

TEST_F(LoginKeyringTest, StoredPasswordFillsTheFieldAndAutoLoginUsesIt) {
    keyring_.Put(Alice(), kPassword);
    MainPanel& panel = StartBot("Username:alice;\nAutologin:true;\n");
    // config.ini has no password here, so the auto-login has to wait for the lookup and the page
    // changes some time after the start.
    ASSERT_TRUE(ReachesVillages(panel));
    EXPECT_TRUE(prompts_.messages.empty());
    EXPECT_EQ(panel.Login().Password()->GetValue(), kPassword);
    EXPECT_TRUE(panel.Login().RememberPassword()->IsChecked());
    ASSERT_TRUE(KeyringCallsEnd());
    // Put() is not logged, so the list holds just what the bot asked. Comparing the whole list
    // also shows that no store followed the login.
    EXPECT_EQ(keyring_.Calls(), std::vector<std::string>({"check", "lookup alice"}))
        << "the keyring's own password is not stored again";
    ExpectOnlyTheLoginProgressClosed();
    EXPECT_EQ(frame_->GetTitle().find(kPassword), wxString::npos);
    ExpectInNoFile(kPassword);
}

TEST_F(LoginKeyringTest, ConfigPasswordWinsAndReplacesTheStoredOne) {
    // The old entry is what gets the box ticked. With nothing stored it would start clear, and the
    // login would leave the keyring alone.
    keyring_.Put(Alice(), "an old one");
    MainPanel& panel = StartBot("Username:alice;\nPassword:" + kPassword + ";\nAutologin:true;\n");
    EXPECT_EQ(panel.CurrentPage(), VILLAGE_SELECTION_PAGE) << "no keyring call held the login";
    EXPECT_EQ(panel.Login().Password()->GetValue(), kPassword);
    ASSERT_TRUE(KeyringCallsEnd());
    EXPECT_EQ(keyring_.Stored(Alice()), kPassword) << "the box was ticked: it was stored";
}

// One row of the table below. storedBefore also says how the box must stand at the start: ticked
// exactly when the keyring already has a password for alice.
struct RememberCase {
    const char* name;
    bool storedBefore;
    bool checked;
    bool storedAfter;
};

class RememberTest : public LoginKeyringTest, public testing::WithParamInterface<RememberCase> {};

TEST_P(RememberTest, SuccessfulLoginKeepsThePasswordAsTheBoxSays) {
    const RememberCase& c = GetParam();
    if (c.storedBefore) keyring_.Put(Alice(), kPassword);
    MainPanel& panel = StartBot("Username:alice;\n");
    ASSERT_TRUE(Started(panel));
    EXPECT_EQ(panel.Login().RememberPassword()->IsChecked(), c.storedBefore);
    // Needed for the rows with nothing stored, where the field starts empty; in the others it sets
    // the value the lookup already filled in.
    panel.Login().Password()->SetValue(kPassword);
    panel.Login().RememberPassword()->SetValue(c.checked);
    ClickButton(panel.Login().LoginButton());
    EXPECT_EQ(panel.CurrentPage(), VILLAGE_SELECTION_PAGE);
    ASSERT_TRUE(KeyringCallsEnd());
    // std::nullopt stands for no entry at all. In UncheckedRemoves the entry exists before the
    // login and must be gone afterwards; in CheckedStores it is the other way round.
    EXPECT_EQ(keyring_.Stored(Alice()),
              c.storedAfter ? std::optional<std::string>(kPassword) : std::nullopt);
    ExpectInNoFile(kPassword);
}

// The four rows are all combinations of stored or not and ticked or not; the outcome follows the
// box alone.
INSTANTIATE_TEST_SUITE_P(
    Box, RememberTest,
    testing::Values(RememberCase{"CheckedStores", false, true, true},
                    RememberCase{"CheckedKeeps", true, true, true},
                    RememberCase{"UncheckedRemoves", true, false, false},
                    RememberCase{"UncheckedStoresNothing", false, false, false}),
    [](const testing::TestParamInfo<RememberCase>& info) { return info.param.name; });

TEST_F(LoginKeyringTest, RejectedLoginStoresNothing) {
    MainPanel& panel = StartBot("Username:alice;\n");
    ASSERT_TRUE(Started(panel));
    panel.Login().Password()->SetValue("not it");
    panel.Login().RememberPassword()->SetValue(true);
    ClickButton(panel.Login().LoginButton());
    EXPECT_EQ(panel.CurrentPage(), LOGIN_PAGE);
    ASSERT_TRUE(KeyringCallsEnd());
    EXPECT_TRUE(keyring_.Keys().empty());
    // Stricter than the empty key list above: a store that was undone again would leave no key but
    // would appear in this log.
    EXPECT_EQ(keyring_.Calls(), std::vector<std::string>({"check", "lookup alice"}));
}

struct UnusableCase {
    const char* name;
    KeyringProblem problem;
    std::string reason;
    wxString note;
    // What the fake must have logged: nothing for NotRunning, a single check for Locked and
    // Failed. No lookup or store follows in any case.
    std::vector<std::string> calls;
};

class UnusableKeyringTest : public LoginKeyringTest,
                            public testing::WithParamInterface<UnusableCase> {};

TEST_P(UnusableKeyringTest, PageSaysWhyAndWhatToDoAndLoginGoesOn) {
    const UnusableCase& c = GetParam();
    // Set before the start, because the bot asks the keyring as soon as it starts. The password in
    // config.ini then lets the auto-login succeed without it.
    keyring_.SetUnavailable(c.problem, c.reason);
    MainPanel& panel = StartBot("Username:alice;\nPassword:" + kPassword + ";\nAutologin:true;\n");
    EXPECT_EQ(panel.CurrentPage(), VILLAGE_SELECTION_PAGE);
    ASSERT_TRUE(KeyringCallsEnd());
    EXPECT_TRUE(prompts_.messages.empty());
    LoginPage& login = panel.Login();
    EXPECT_FALSE(login.RememberPassword()->IsEnabled());
    EXPECT_FALSE(login.RememberPassword()->IsChecked());
    EXPECT_EQ(keyring_.Calls(), c.calls);

    // Visible text under the box, read when the login page is back.
    panel.EndSession(false);
    EXPECT_EQ(NoteText(login.Note()), c.note);
    // IsShownOnScreen() also requires every parent to be visible, so it proves the page itself is
    // up; IsShown() would only report the control's own flag.
    EXPECT_TRUE(login.Note().Text()->IsShownOnScreen());
    EXPECT_FALSE(login.Note().Button()->IsShown());
}

// Only the Failed note quotes the reason. "the keyring answered: No such interface." goes into the
// parentheses without its full stop; the NotRunning and Locked notes are fixed texts.
INSTANTIATE_TEST_SUITE_P(
    Problems, UnusableKeyringTest,
    testing::Values(
        UnusableCase{"NoneRuns", KeyringProblem::NotRunning, "no bus.", kNotRunning, {}},
        UnusableCase{
            "Locked", KeyringProblem::Locked, "the keyring is locked.", kLocked, {"check"}},
        UnusableCase{"Failing",
                     KeyringProblem::Failed,
                     "the keyring answered: No such interface.",
                     "The keyring cannot be used, so the password cannot be remembered (the "
                     "keyring answered: No such interface). Open Quorvel Bot again to try once "
                     "more.",
                     {"check"}}),
    [](const testing::TestParamInfo<UnusableCase>& info) { return info.param.name; });

TEST_F(LoginKeyringTest, SlowKeyringWaitsOnThePageWithItsOwnCancel) {
    // Held before the start, so even the first check waits and the page stays in its looking-up
    // state until Cancel.
    keyring_.Hold();
    MainPanel& panel = StartBot("Username:alice;\nAutologin:true;\n");
    LoginPage& login = panel.Login();
    ASSERT_TRUE(WaitUntil([&] { return NoteText(login.Note()) == kLookingUp; }));
    EXPECT_TRUE(ShowsButton(login.Note(), "&Cancel"));
    EXPECT_TRUE(progress_.opened.empty()) << "no dialog waits for the keyring";
    EXPECT_TRUE(login.UserName()->IsEnabled());
    EXPECT_EQ(panel.CurrentPage(), LOGIN_PAGE) << "the auto-login waits for the password";

    ClickButton(login.Note().Button());
    // Cancel lets the waiting auto-login go on. It finds an empty password field, so the player is
    // asked to type one.
    ASSERT_TRUE(WaitUntil([&] { return !prompts_.messages.empty(); }));
    EXPECT_EQ(prompts_.messages[0].message, "Please enter your password.");
    EXPECT_EQ(NoteText(login.Note()), kStoppedWaiting);
    EXPECT_FALSE(login.RememberPassword()->IsEnabled());

    // The login then goes on without the keyring.
    keyring_.Release();
    login.Password()->SetValue(kPassword);
    ClickButton(login.LoginButton());
    EXPECT_EQ(panel.CurrentPage(), VILLAGE_SELECTION_PAGE);
    ASSERT_TRUE(KeyringCallsEnd());
    // The check held at the start is the only call ever made. After Cancel, neither a lookup nor a
    // store follows, even though the keyring is released and the login succeeds.
    EXPECT_EQ(keyring_.Calls(), std::vector<std::string>({"check"}));
}

// A keyring prompt that waits after the login holds no dialog open: the
// session goes on, and the wait and its Cancel are on the page.
TEST_F(LoginKeyringTest, KeyringThatWaitsAfterTheLoginHoldsNothingOpen) {
    MainPanel& panel = LogInWhileTheKeyringWaits();
    ExpectOnlyTheLoginProgressClosed();
    KeyringNote& note = panel.VillageSelection().Note();
    ASSERT_TRUE(WaitUntil([&] { return NoteText(note) == kStoring; }));
    EXPECT_TRUE(ShowsButton(note, "&Cancel"));
    // The one waiting call is the store of alice's password. The enabled village list below shows
    // that the session can be used meanwhile.
    EXPECT_EQ(keyring_.Held(), 1);
    EXPECT_EQ(progress_.opened.size(), 1u);
    EXPECT_TRUE(panel.VillageSelection().Villages()->IsEnabled());

    keyring_.Release();
    ASSERT_TRUE(KeyringCallsEnd());
    EXPECT_EQ(keyring_.Stored(Alice()), kPassword);
    // A store that succeeds leaves no message behind; the waiting text simply goes.
    EXPECT_EQ(NoteText(note), "");
}

TEST_F(LoginKeyringTest, CancelOnTheVillagePageStopsTheStore) {
    MainPanel& panel = LogInWhileTheKeyringWaits();
    KeyringNote& note = panel.VillageSelection().Note();
    ASSERT_TRUE(WaitUntil([&] { return ShowsButton(note, "&Cancel"); }));
    ClickButton(note.Button());
    ASSERT_TRUE(KeyringCallsEnd());
    EXPECT_EQ(NoteText(note), kStoppedWaiting);
    // The store was still held when it was cancelled, so nothing reached the keyring. Cancelling
    // on this page also turns off the box on the login page, while the session itself stays open.
    EXPECT_EQ(keyring_.Stored(Alice()), std::nullopt);
    EXPECT_FALSE(panel.Login().RememberPassword()->IsEnabled());
    EXPECT_EQ(panel.CurrentPage(), VILLAGE_SELECTION_PAGE);
}

TEST_F(LoginKeyringTest, KeyringThatFailsAfterTheLoginKeepsTheLoginAndSaysSoOnItsPage) {
    // Only stores fail, so the check and lookup at the start still succeed and the box can be
    // ticked. The failure appears when the held store is released.
    keyring_.FailFromNextStore(KeyringProblem::Locked, "the keyring is locked.");
    MainPanel& panel = LogInWhileTheKeyringWaits();
    KeyringNote& note = panel.VillageSelection().Note();
    // Makes sure the store has reached the keyring before the page changes, so that its answer
    // really arrives while the village page is hidden.
    ASSERT_TRUE(WaitUntil([&] { return keyring_.Held() == 1; }));

    // The player goes on to the next page before the keyring answers.
    ClickButton(panel.VillageSelection().SelectVillageButton());
    ASSERT_EQ(panel.CurrentPage(), BUILD_OPTIONS_PAGE);
    keyring_.Release();
    ASSERT_TRUE(KeyringCallsEnd());
    EXPECT_TRUE(prompts_.messages.empty());
    EXPECT_FALSE(note.Text()->IsShown()) << "nothing of a hidden page shows";
    EXPECT_FALSE(panel.Login().Note().Text()->IsShown());

    ClickButton(panel.BuildOptions().BackButton());
    // The message was kept while its page was hidden, and it appears when the player comes back to
    // that page.
    EXPECT_EQ(NoteText(note), kLocked);
    EXPECT_TRUE(note.Text()->IsShownOnScreen());
    EXPECT_FALSE(panel.Login().RememberPassword()->IsEnabled());
}

TEST_F(LoginKeyringTest, TypingAnotherUserNameBringsItsOwnStoredPassword) {
    keyring_.Put({Address(), "bob"}, "bob's");
    MainPanel& panel = StartBot("Username:alice;\n");
    LoginPage& page = panel.Login();
    ASSERT_TRUE(Started(panel));
    EXPECT_TRUE(page.Password()->IsEmpty());
    EXPECT_FALSE(page.RememberPassword()->IsChecked());

    page.UserName()->SetValue("bob");
    // SetValue() sends a text event, which makes the page look up bob. The answer comes later,
    // hence the wait.
    ASSERT_TRUE(WaitUntil([&] { return page.Password()->GetValue() == "bob's"; }));
    EXPECT_TRUE(page.RememberPassword()->IsChecked());

    // Another name: bob's password goes from the field at once.
    page.UserName()->SetValue("alice");
    EXPECT_TRUE(page.Password()->IsEmpty());
    EXPECT_FALSE(page.RememberPassword()->IsChecked());
    // Lets the lookup for alice end as well. The field must still be empty then: she has no entry,
    // and no late answer may bring bob's password back.
    ASSERT_TRUE(KeyringCallsEnd());
    EXPECT_TRUE(page.Password()->IsEmpty());
}

TEST_F(LoginKeyringTest, LoginRightAfterTypingAUserNameUsesItsStoredPassword) {
    keyring_.Put(Alice(), kPassword);
    // A name without a stored password, so alice's can only come from the lookup her typed name
    // starts. The click follows at once, and the login has to wait for that lookup.
    MainPanel& panel = StartBot("Username:someone;\n");
    ASSERT_TRUE(Started(panel));
    panel.Login().UserName()->SetValue("alice");
    ClickButton(panel.Login().LoginButton());
    ASSERT_TRUE(ReachesVillages(panel));
    EXPECT_EQ(panel.Login().Password()->GetValue(), kPassword);
    ASSERT_TRUE(KeyringCallsEnd());
    EXPECT_EQ(keyring_.Stored(Alice()), kPassword);
}

// A password the keyring filled in for one game server and user goes to no other.
struct ElsewhereCase {
    const char* name;
    /// Changes the page's fields, and says which server the login then goes to.
    bool otherServer;
    bool otherUser;
    // True uses ChangeValue(), which sends no text event, so the page can notice the new value
    // only when the login begins.
    bool quietly;  ///< the field changed without the page hearing of it
};

class ElsewhereTest : public LoginKeyringTest, public testing::WithParamInterface<ElsewhereCase> {};

TEST_P(ElsewhereTest, FilledPasswordNeverGoesToAnotherServerOrUser) {
    const ElsewhereCase& c = GetParam();
    // Made of characters that form encoding leaves as they are, so a plain search of the received
    // bytes would find it. kPassword, with its space and ampersand, would be sent in another form.
    const std::string secret = "apple-secret";
    // Both servers turn every login down, and keep what they were sent.
    const std::vector<ServerAction> script = {
        ServerAction::AnswerAndClose(
            "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n<form method=\"post\" "
            "action=\"dorf1.php\"><input name=\"form\"><input name=\"token\"><input "
            "name=\"user\"><input name=\"secret\"><input name=\"remember\"><input "
            "name=\"layout\"></form>\n"),
        ServerAction::AnswerAndClose(
            "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n<p>Incorrect password</p>\n")};
    // The script has one answer per connection: first the login form, then the refusal. One full
    // login attempt therefore takes two connections.
    ScriptedServer serverA(script);
    ScriptedServer serverB(script);
    const std::string addressA = ServerAddressText(serverA.Address());
    const std::string addressB = ServerAddressText(serverB.Address());
    keyring_.Put({addressA, "alice"}, secret);
    // Written by hand because StartBot() would add the game world's server line.
    WriteTextFile("config.ini", "Username:alice;\nServer:" + addressA + ";\n");
    MainPanel& panel = StartBotAsItIs();
    LoginPage& page = panel.Login();
    ASSERT_TRUE(WaitUntil([&] { return page.Password()->GetValue() == secret; }));
    ASSERT_TRUE(page.RememberPassword()->IsChecked());

    // otherServer picks both the field and its new value; when it is false, the user name changes
    // to bob and the server stays serverA.
    wxTextCtrl* field = c.otherServer ? page.Server() : page.UserName();
    const wxString value = c.otherServer ? wxString(addressB) : wxString("bob");
    if (c.quietly) {
        field->ChangeValue(value);
    } else {
        field->SetValue(value);
        EXPECT_TRUE(page.Password()->IsEmpty()) << "cleared at once";
        EXPECT_FALSE(page.RememberPassword()->IsChecked()) << "and the box says so";
    }
    ClickButton(page.LoginButton());
    // Without the page having heard of a quiet change, the login itself must see that the
    // filled-in password belongs elsewhere, drop it and ask.
    ASSERT_TRUE(WaitUntil([&] { return !prompts_.messages.empty(); }));
    EXPECT_EQ(prompts_.messages[0].message, "Please enter your password.");
    EXPECT_TRUE(page.Password()->IsEmpty());

    // The password typed now goes; the keyring's never does.
    page.Password()->SetValue("banana");
    // Ticked on purpose, so that a store made in spite of the refusal would show up among the keys
    // checked at the end.
    page.RememberPassword()->SetValue(true);
    ClickButton(page.LoginButton());
    EXPECT_EQ(prompts_.messages.back().message,
              "Incorrect password. Please type your password again.");
    ScriptedServer& target = c.otherServer ? serverB : serverA;
    // Exactly two connections mean that the first click, which ended in the prompt, sent nothing.
    // Received(0) is then the request for the form and Received(1) the posted login with the typed
    // password.
    ASSERT_EQ(target.ConnectionCount(), 2u);
    EXPECT_NE(target.Received(1).find("secret=banana"), std::string::npos);
    for (ScriptedServer* server : {&serverA, &serverB})
        for (size_t i = 0; i < server->ConnectionCount(); ++i)
            EXPECT_EQ(server->Received(i).find(secret), std::string::npos);
    ASSERT_TRUE(KeyringCallsEnd());
    EXPECT_EQ(keyring_.Keys(), std::vector<FakeKeyring::Key>({{addressA, "alice"}}))
        << "nothing stored under the other server or user after a refused login";
}

INSTANTIATE_TEST_SUITE_P(Changes, ElsewhereTest,
                         testing::Values(ElsewhereCase{"OtherServer", true, false, false},
                                         ElsewhereCase{"OtherServerUnheard", true, false, true},
                                         ElsewhereCase{"OtherUser", false, true, false},
                                         ElsewhereCase{"OtherUserUnheard", false, true, true}),
                         [](const testing::TestParamInfo<ElsewhereCase>& info) {
                             return info.param.name;
                         });

TEST_F(LoginKeyringTest, RememberedUserAndServerFillTheNextStart) {
    WriteTextFile("config.ini", Server());
    MainPanel& first = StartBotAsItIs();
    EXPECT_TRUE(first.Login().UserName()->IsEmpty());
    LogInRememberingAlice(first);
    // Ends the first window only. The fake keyring and the folder stay as they are, which is what
    // the second start is to find.
    DestroyAllTopLevelWindows();

    // Without config.ini at all: who logged in last, where, and their password.
    std::filesystem::remove("config.ini");
    MainPanel& second = StartBotAsItIs();
    LoginPage& login = second.Login();
    ASSERT_TRUE(WaitUntil([&] { return login.Password()->GetValue() == kPassword; }));
    EXPECT_EQ(login.UserName()->GetValue(), "alice");
    EXPECT_EQ(login.Server()->GetValue(), Address());
    EXPECT_TRUE(login.RememberPassword()->IsChecked());
    ExpectInNoFile(kPassword);
}

TEST_F(LoginKeyringTest, ConfigPasswordIsOfferedOnceAndMovedOnRequest) {
    // No Autologin line, so the bot stays on the login page, where the offer is shown.
    const std::string config = "Username:alice;\nPassword:" + kPassword + ";\n";
    MainPanel& panel = StartBot(config);
    LoginPage& page = panel.Login();
    const wxString offer = "Your password stands in " + FullConfigPath() + " as plain text.";
    ASSERT_TRUE(WaitUntil([&] { return NoteText(page.Note()) == offer; }));
    EXPECT_TRUE(ShowsButton(page.Note(), "&Move to keyring"));
    // Set when the offer appears and not when it is taken up, so an offer the player ignores is
    // not repeated either.
    EXPECT_TRUE(HasFolderFlag("keyring-offer-shown"));

    ClickButton(page.Note().Button());
    // The button stores the password by itself; no login has taken place up to here.
    ASSERT_TRUE(KeyringCallsEnd());
    EXPECT_EQ(keyring_.Stored(Alice()), kPassword);
    EXPECT_TRUE(page.RememberPassword()->IsChecked());
    EXPECT_EQ(NoteText(page.Note()),
              "Your password is now in the keyring. Remove the Password: line from " +
                  FullConfigPath() + ".");
    EXPECT_FALSE(page.Note().Button()->IsShown());
    EXPECT_EQ(ReadTextFile("config.ini"), config + Server()) << "config.ini is never written";
    ExpectInNoFile(kPassword);

    // The next start in the same folder offers nothing.
    DestroyAllTopLevelWindows();
    // The same config again, Password line included, so the note stays empty although the plain
    // text password still stands there.
    MainPanel& again = StartBot(config);
    ASSERT_TRUE(Started(again));
    EXPECT_EQ(NoteText(again.Login().Note()), "");
    EXPECT_FALSE(again.Login().Note().Button()->IsShown());
}

TEST_F(LoginKeyringTest, NoteStaysHiddenWhenThePageIsShownAgain) {
    MainPanel& panel = StartBot("Username:alice;\n");
    ASSERT_TRUE(Started(panel));
    panel.EndSession(false);
    // The login page was left alone with an empty note; showing it again must not bring up the
    // note's hidden parts.
    EXPECT_FALSE(panel.Login().Note().Text()->IsShown());
    EXPECT_FALSE(panel.Login().Note().Button()->IsShown());
    EXPECT_TRUE(panel.Login().RememberPassword()->IsShown());
}

/// The same page with GNOME Keyring itself on a private bus.
class DesktopKeyringLoginTest : public LoginKeyringTest {
protected:
    // The base constructor has already chosen the fake keyring; this replaces it before any start
    // reads the pointer. The fake then takes no part in these tests.
    DesktopKeyringLoginTest() { startKeyring_ = &desktopKeyring_; }

    KeyringAccount AliceAccount() const { return {Alice().first, "alice"}; }

    // Declared before the keyring object, so the private bus is set up first and outlasts that
    // object.
    SecretServiceProcess desktop_;
    SecretServiceKeyring desktopKeyring_;
};

TEST_F(DesktopKeyringLoginTest, RememberedPasswordLogsInAtTheNextStartAndIsForgottenOnRequest) {
    MainPanel& first = StartBot("Username:alice;\nPassword:" + kPassword + ";\nAutologin:true;\n");
    EXPECT_EQ(first.CurrentPage(), VILLAGE_SELECTION_PAGE);
    ASSERT_TRUE(KeyringCallsEnd());
    EXPECT_TRUE(first.Login().RememberPassword()->IsEnabled());
    // Never cancelled; the test needs a token to call the keyring directly, beside the bot.
    CancelToken cancel;
    EXPECT_EQ(desktopKeyring_.Lookup(AliceAccount(), cancel), std::nullopt)
        << "the box was not checked";

    first.EndSession(false);
    // The same window logs in a second time, now with the box ticked, so this login stores what
    // the first one did not.
    first.Login().RememberPassword()->SetValue(true);
    ClickButton(first.Login().LoginButton());
    EXPECT_EQ(first.CurrentPage(), VILLAGE_SELECTION_PAGE);
    ASSERT_TRUE(KeyringCallsEnd());
    EXPECT_EQ(desktopKeyring_.Lookup(AliceAccount(), cancel), kPassword);

    // Without Password: in config.ini, the keyring's password logs in.
    DestroyAllTopLevelWindows();
    MainPanel& second = StartBot("Username:alice;\nAutologin:true;\n");
    ASSERT_TRUE(ReachesVillages(second));
    EXPECT_TRUE(prompts_.messages.empty());
    EXPECT_TRUE(second.Login().RememberPassword()->IsChecked());
    ExpectInNoFile(kPassword);

    second.EndSession(false);
    // Unticking alone changes nothing yet; the login that follows removes the entry.
    second.Login().RememberPassword()->SetValue(false);
    ClickButton(second.Login().LoginButton());
    EXPECT_EQ(second.CurrentPage(), VILLAGE_SELECTION_PAGE);
    ASSERT_TRUE(KeyringCallsEnd());
    EXPECT_EQ(desktopKeyring_.Lookup(AliceAccount(), cancel), std::nullopt);
}

TEST_F(DesktopKeyringLoginTest, RememberedUserNameAndPasswordFillTheNextStart) {
    // An empty config still gets the server line, so the user name at the second start can come
    // only from the earlier login.
    LogInRememberingAlice(StartBot(""));
    DestroyAllTopLevelWindows();

    MainPanel& second = StartBot("");
    LoginPage& login = second.Login();
    ASSERT_TRUE(WaitUntil([&] { return login.Password()->GetValue() == kPassword; }));
    EXPECT_EQ(login.UserName()->GetValue(), "alice");
    EXPECT_TRUE(login.RememberPassword()->IsChecked());
    ExpectInNoFile(kPassword);
}

/// Locks every collection of the test's keyring; the private bus has no
/// prompter, so no unlock prompt succeeds.
void LockTheKeyring() {
    // Opens a service object of its own. The flag is needed because without loaded collections the
    // next call would return an empty list.
    SecretService* service = secret_service_open_sync(
        SECRET_TYPE_SERVICE, nullptr, SECRET_SERVICE_LOAD_COLLECTIONS, nullptr, nullptr);
    ASSERT_NE(service, nullptr);
    GList* collections = secret_service_get_collections(service);
    const gint locked = secret_service_lock_sync(service, collections, nullptr, nullptr, nullptr);
    // The list and its references belong to the caller. Both are freed before the last ASSERT,
    // which would otherwise leave the function with them still held.
    g_list_free_full(collections, g_object_unref);
    g_object_unref(service);
    // The call returns how many collections it locked. Zero would mean the tests go on with an
    // open keyring, or with none to lock.
    ASSERT_GE(locked, 1);
}

TEST_F(DesktopKeyringLoginTest, LockedKeyringAfterTheLoginHoldsNoProgressOpen) {
    CancelToken cancel;
    // Another user's entry gives the keyring something to lock and leaves alice without a password
    // of her own.
    desktopKeyring_.Store({Alice().first, "someone"}, "theirs", cancel);
    LockTheKeyring();
    MainPanel& panel = StartBot("Username:alice;\nPassword:" + kPassword + ";\n");
    // A locked keyring still answers the start's question, so the box is enabled; the lock matters
    // only once the login tries to store.
    ASSERT_TRUE(Started(panel));
    panel.Login().RememberPassword()->SetValue(true);
    ClickButton(panel.Login().LoginButton());
    EXPECT_EQ(panel.CurrentPage(), VILLAGE_SELECTION_PAGE);
    ExpectOnlyTheLoginProgressClosed();
    ASSERT_TRUE(KeyringCallsEnd());
    EXPECT_EQ(progress_.opened.size(), 1u);
    EXPECT_EQ(NoteText(panel.VillageSelection().Note()), kLocked);
}

/// A secret service that owns its name on the bus but never answers: a prompt nobody answers.
class SilentKeyringLoginTest : public LoginKeyringTest {
protected:
    // As with the other desktop fixture, the pointer is changed before the first start reads it.
    SilentKeyringLoginTest() { startKeyring_ = &desktopKeyring_; }

    SecretServiceProcess silent_{SecretServiceProcess::With::SilentService};
    SecretServiceKeyring desktopKeyring_;
};

TEST_F(SilentKeyringLoginTest, KeyringThatNeverAnswersHoldsNoLoginAndIsCancelledOnThePage) {
    MainPanel& panel = StartBot("Username:alice;\nPassword:" + kPassword + ";\nAutologin:true;\n");
    EXPECT_EQ(panel.CurrentPage(), VILLAGE_SELECTION_PAGE);
    ExpectOnlyTheLoginProgressClosed();
    // Without this the count below could be read before the call has reached the service, and
    // would not prove that it waits there for an answer.
    silent_.WaitForFirstCall();
    EXPECT_EQ(ui_->Context().operations.BackgroundCount(), 1u) << "the keyring call still waits";

    panel.EndSession(false);
    LoginPage& login = panel.Login();
    // The same unanswered call now shows on the login page, since the session has ended and the
    // lookup is still open.
    ASSERT_TRUE(WaitUntil([&] { return ShowsButton(login.Note(), "&Cancel"); }));
    EXPECT_EQ(NoteText(login.Note()), kLookingUp);
    ClickButton(login.Note().Button());
    // Cancel must end the call by itself here: the service never answers, and TearDown()'s
    // Release() reaches only the fake keyring.
    ASSERT_TRUE(KeyringCallsEnd());
    EXPECT_EQ(NoteText(login.Note()), kStoppedWaiting);
    EXPECT_EQ(progress_.opened.size(), 1u);
}

}  // namespace
