// The Login button against a scripted game server: every failure ends in a
// clear box and the login page, usable again.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <filesystem>

#include "app/main_frame.h"
#include "gui/gui_test_support.h"
#include "gui/widget_inspection.h"
#include "net/server_address.h"
#include "net/server_settings.h"
#include "session/config_reader.h"
#include "support/scripted_server.h"
#include "ui/accessibility.h"
#include "ui/main/main_panel.h"

namespace {

// Compared for equality, so a box with one flag more or less fails.
const long kErrorStyle = wxOK | wxICON_ERROR | wxSTAY_ON_TOP;

// No Content-Length is sent: the body ends when the connection closes, which is why these answers
// go with AnswerAndClose. Each extra header must bring its own "\r\n", as the blank line follows
// directly.
std::string Answer(const std::string& body, const std::string& headers = "") {
    return "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n" + headers + "\r\n" + body;
}

// Takes at most seven inputs, the length of `names`. Six make a form the program accepts, with the
// password sent in the fourth, "secret"; five make a page it reports as unreadable. This function
// hides the window class of the same name, so the tests write ::LoginPage for the class.
std::string LoginPage(int inputs) {
    std::string body = "<html><body><form method=\"post\" action=\"dorf1.php\">\n";
    const char* names[] = {"form", "token", "user", "secret", "remember", "layout", "extra"};
    for (int i = 0; i < inputs; ++i)
        body += std::string("<input type=\"text\" name=\"") + names[i] + "\">\n";
    return Answer(body + "</form></body></html>\n");
}

/// A main window whose requests go to a server of the test's choosing.
class LoginFlowTest : public testing::Test {
protected:
    // `dir_` is constructed before SetUp runs, so Logs is made inside the temporary directory.
    void SetUp() override { std::filesystem::create_directory("Logs"); }
    // The windows go while `ui_`, `prompts_` and `progress_`, which they use, still exist.
    void TearDown() override { DestroyAllTopLevelWindows(); }

    /// The main window, its requests going to server_ (unless config.ini logs in at once).
    MainPanel& OpenMainWindow() {
        // A config.ini with auto-login logs in before this call returns, too early for the
        // `server_` assigned below; such a test names its server in the file.
        frame_ = new MainFrame(ui_.Context(), "Quorvel Bot", wxDefaultPosition, wxSize(320, 320),
                               ReadConfig());
        // `server_` has to be filled in before OpenMainWindow is called. The visible field gets
        // the same address, so the two agree.
        frame_->Panel()->Model().Server() = server_;
        frame_->Panel()->Login().Server()->SetValue(ServerAddressText(server_.address));
        return *frame_->Panel();
    }

    // The tests check the box right after this call without waiting, which relies on the whole
    // login running inside the click.
    void LogIn(MainPanel& panel, const wxString& user, const wxString& password) {
        panel.Login().UserName()->SetValue(user);
        panel.Login().Password()->SetValue(password);
        ClickButton(panel.Login().LoginButton());
    }

    /// The login page is back, usable, with nothing logged in.
    void ExpectBackOnTheLoginPage(MainPanel& panel) {
        EXPECT_EQ(panel.CurrentPage(), LOGIN_PAGE);
        EXPECT_EQ(frame_->GetTitle(), "Quorvel Bot - Login");
        EXPECT_TRUE(panel.Login().UserName()->IsShown());
        EXPECT_TRUE(panel.PageHistory().empty());
        EXPECT_TRUE(panel.Model().GetAccount().userName.empty());
        EXPECT_TRUE(panel.Model().GetAccount().villages.empty());
        EXPECT_FALSE(wxIsBusy());
        // The assertion guards back() on an empty deque. It leaves just this helper, not the
        // calling test, so it stands at the end.
        ASSERT_FALSE(progress_.opened.empty());
        EXPECT_TRUE(progress_.opened.back().closed);
    }

    /// The box left the keyboard on the field it was about (nullptr: the Login button).
    void ExpectFocusOn(MainPanel& panel, wxTextCtrl* (::LoginPage::*field)() const) {
        ::LoginPage& login = panel.Login();
        // Both casts are needed: a text control and a button pointer have no common type for the
        // conditional.
        wxWindow* expected = field ? static_cast<wxWindow*>((login.*field)())
                                   : static_cast<wxWindow*>(login.LoginButton());
        EXPECT_TRUE(HoldsWindowFocus(expected)) << "focus on " << AccessibleName(expected);
    }

    // Declaration order matters. The temporary directory comes first, so it is entered before the
    // other members exist and removed after they are gone; `ui_` takes references to the two
    // recorders above it.
    ScopedWorkingDirectory dir_;
    RecordingPrompts prompts_;
    RecordingProgressFactory progress_;
    TestUi ui_{prompts_, progress_};
    ServerSettings server_;
    // Not owned here: TearDown deletes the window through wx's top-level list.
    MainFrame* frame_ = nullptr;
};

struct RejectedLogin {
    const char* name;
    std::string answer;
    wxString message;
    // The full list, from the 0 recorded at opening to the closing 100. It needs at least two
    // entries, as the test reads the one before the last.
    std::vector<int> progressValues;
    wxTextCtrl* (::LoginPage::*focus)() const;  ///< nullptr: the Login button
};

// Test listings and failures show the case's name, not its bytes.
void PrintTo(const RejectedLogin& c, std::ostream* out) { *out << c.name; }

class RejectedLoginTest : public LoginFlowTest,
                          public testing::WithParamInterface<RejectedLogin> {};

TEST_P(RejectedLoginTest, ShowsItsBoxWhileTheProgressWaitsThenTheLoginPage) {
    const RejectedLogin& c = GetParam();
    // The first answer serves the login form, the second replies to the posted form.
    ScriptedServer server(
        {ServerAction::AnswerAndClose(LoginPage(6)), ServerAction::AnswerAndClose(c.answer)});
    server_.address = server.Address();
    // No real progress value, so a box that never showed cannot pass the comparison below.
    int progressAtBox = -1;
    prompts_.onMessage = [&](const ShownMessage&) {
        progressAtBox = progress_.opened.back().values.back();
        EXPECT_FALSE(progress_.opened.back().closed);
    };
    MainPanel& panel = OpenMainWindow();
    LogIn(panel, "ada", "wrong one");

    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].message, c.message);
    EXPECT_EQ(prompts_.messages[0].caption, "Quorvel Bot - Login Error");
    EXPECT_EQ(prompts_.messages[0].style, kErrorStyle);
    // The box appears before the final step to 100: for {0, 10, 100} the progress stands at 10
    // while it is up, for {0, 10, 70, 100} at 70.
    EXPECT_EQ(progressAtBox, c.progressValues[c.progressValues.size() - 2]);
    EXPECT_EQ(progress_.opened.back().title, "Login Progress");
    EXPECT_EQ(progress_.opened.back().values, c.progressValues);
    EXPECT_EQ(progress_.opened.back().messages.back(), "Done");
    ExpectBackOnTheLoginPage(panel);
    EXPECT_EQ(panel.Login().UserName()->GetValue(), "ada");
    EXPECT_EQ(panel.Login().Password()->GetValue(), "wrong one");
    // Requests count from 0, so 1 is the posted form. The space in "wrong one" travels as a plus
    // sign.
    EXPECT_NE(server.Received(1).find("secret=wrong+one"), std::string::npos);
    ExpectFocusOn(panel, c.focus);
}

// The names become part of the test names, so they may hold just letters, digits and underscores.
// NoCookie gets as far as 70 because its answer carries the player's profile link; no field is to
// blame there, so the focus goes to the button.
INSTANTIATE_TEST_SUITE_P(
    Answers, RejectedLoginTest,
    testing::Values(RejectedLogin{"WrongPassword",
                                  Answer("<p>Incorrect password</p>\n"),
                                  "Incorrect password. Please type your password again.",
                                  {0, 10, 100},
                                  &::LoginPage::Password},
                    RejectedLogin{"UnknownUser",
                                  Answer("<p>That name does not exist</p>\n"),
                                  "The game server does not know this user name. Please check "
                                  "it and try again.",
                                  {0, 10, 100},
                                  &::LoginPage::UserName},
                    RejectedLogin{"NoCookie",
                                  Answer("<a href=\"spieler.php?uid=7\">me</a>\n"),
                                  "The game server accepted the login but started no session "
                                  "(it sent no session cookie). Please try again in a moment.",
                                  {0, 10, 70, 100},
                                  nullptr}),
    [](const testing::TestParamInfo<RejectedLogin>& info) { return info.param.name; });

// Presses real keys, so it runs alone.
TEST_F(LoginFlowTest, RealKeyTypingAfterIncorrectPasswordReplacesThePassword) {
    ScriptedServer server({ServerAction::AnswerAndClose(LoginPage(6)),
                           ServerAction::AnswerAndClose(Answer("<p>Incorrect password</p>\n"))});
    server_.address = server.Address();
    MainPanel& panel = OpenMainWindow();
    // Simulated keys go to whichever window has the keyboard, so the frame is brought to the front
    // and the pump below lets the focus settle first.
    frame_->Raise();
    LogIn(panel, "ada", "wrong one");
    ASSERT_EQ(prompts_.messages.size(), 1u);
    PumpEvents();
    wxUIActionSimulator keys;
    keys.Char('x');
    // The key arrives as an ordinary event later, hence the wait. Equality with "x" shows the old
    // password was selected: a key added at its end would give "wrong onex".
    EXPECT_TRUE(WaitUntil([&] { return panel.Login().Password()->GetValue() == "x"; }))
        << "the password holds " << panel.Login().Password()->GetValue();
    EXPECT_EQ(panel.Login().UserName()->GetValue(), "ada");
}

TEST_F(LoginFlowTest, EmptyFieldIsAskedForAndNothingIsSent) {
    // With both fields empty the user name is asked for first, which the second case pins down.
    const struct {
        const char* user;
        const char* password;
        const char* message;
        wxTextCtrl* (::LoginPage::*focus)() const;
    } cases[] = {{"", "pw", "Please enter your user name.", &::LoginPage::UserName},
                 {"", "", "Please enter your user name.", &::LoginPage::UserName},
                 {"ada", "", "Please enter your password.", &::LoginPage::Password}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        ScriptedServer server({ServerAction::AnswerAndClose(LoginPage(6))});
        server_.address = server.Address();
        // Each round counts its own boxes, so those of the round before are dropped.
        prompts_.messages.clear();
        MainPanel& panel = OpenMainWindow();
        LogIn(panel, c.user, c.password);
        ASSERT_EQ(prompts_.messages.size(), 1u);
        EXPECT_EQ(prompts_.messages[0].message, c.message);
        EXPECT_EQ(prompts_.messages[0].caption, "Quorvel Bot - Login Error");
        EXPECT_EQ(panel.CurrentPage(), LOGIN_PAGE);
        EXPECT_TRUE(panel.Login().UserName()->IsShown());
        // The server has a login page ready, so a count of 0 means the program never connected.
        // ExpectBackOnTheLoginPage does not fit here, as it demands that a progress was opened.
        EXPECT_EQ(server.ConnectionCount(), 0u);
        ExpectFocusOn(panel, c.focus);
        // Closed in the loop rather than left to TearDown, so the next round's window is alone
        // when its focus is checked.
        DestroyAllTopLevelWindows();
    }
}

// The world takes the login and sets a cookie, but answers the profile with the login form.
TEST_F(LoginFlowTest, ASessionTheServerDoesNotKeepIsAFailureWithItsBox) {
    const std::string signedOut =
        Answer("<form action=\"dorf1.php\"><input type=\"password\" name=\"pw\"></form>\n");
    // Three requests in order: the login form, the posted login that brings the cookie and the
    // link with uid=7, and the profile page, which comes back as a login form.
    ScriptedServer server(
        {ServerAction::AnswerAndClose(LoginPage(6)),
         ServerAction::AnswerAndClose(
             Answer("<a href=\"spieler.php?uid=7\">me</a>\n", "Set-Cookie: sid=abc; path=/\r\n")),
         ServerAction::AnswerAndClose(signedOut)});
    server_.address = server.Address();
    int progressAtBox = -1;
    prompts_.onMessage = [&](const ShownMessage&) {
        progressAtBox = progress_.opened.back().values.back();
    };
    MainPanel& panel = OpenMainWindow();
    LogIn(panel, "ada", "pw");
    ASSERT_EQ(prompts_.messages.size(), 1u);
    // rfind from position 0 can match just at the start, so this checks how the message begins.
    EXPECT_EQ(prompts_.messages[0].message.rfind(
                  "The game server did not keep the session after the login", 0),
              0u)
        << prompts_.messages[0].message;
    EXPECT_EQ(prompts_.messages[0].caption, "Quorvel Bot - Login Error");
    EXPECT_EQ(prompts_.messages[0].style, kErrorStyle);
    // Further than the 70 of the NoCookie case: the cookie was there and the failure came with the
    // profile.
    EXPECT_EQ(progressAtBox, 80);
    ExpectBackOnTheLoginPage(panel);
    // The uid comes from the link in the second answer. The space after it ends the request's
    // path, so a longer number such as 70 would not match.
    EXPECT_NE(server.Received(2).find("GET /spieler.php?uid=7 "), std::string::npos);
    ExpectFocusOn(panel, &::LoginPage::Server);
}

TEST_F(LoginFlowTest, MissingCookieLeavesTheStoredCookieEmpty) {
    // The second answer has neither a profile link nor a Set-Cookie header.
    ScriptedServer server({ServerAction::AnswerAndClose(LoginPage(6)),
                           ServerAction::AnswerAndClose(Answer("welcome\n"))});
    server_.address = server.Address();
    MainPanel& panel = OpenMainWindow();
    LogIn(panel, "ada", "pw");
    EXPECT_TRUE(panel.Model().SessionCookie().empty());
}

TEST_F(LoginFlowTest, LoginPageWithoutTheFormIsReportedAndNothingIsPosted) {
    // One input short of the form the program accepts.
    ScriptedServer server({ServerAction::AnswerAndClose(LoginPage(5))});
    server_.address = server.Address();
    MainPanel& panel = OpenMainWindow();
    LogIn(panel, "ada", "pw");
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_NE(prompts_.messages[0].message.find("login page could not be read"), wxString::npos);
    EXPECT_TRUE(
        prompts_.messages[0].message.EndsWith("check the Game server field of the login page."))
        << prompts_.messages[0].message;
    EXPECT_EQ(prompts_.messages[0].style, kErrorStyle);
    ExpectBackOnTheLoginPage(panel);
    // One connection is the fetch of the page; posting the form would have made a second.
    EXPECT_EQ(server.ConnectionCount(), 1u);
    ExpectFocusOn(panel, &::LoginPage::Server);
}

/// A loopback address where nothing listens any more.
ServerAddress StoppedServerAddress() {
    ServerAddress address;
    {
        // The server takes a port and gives it up at the end of this block, so a later connection
        // to that address is refused.
        ScriptedServer gone({});
        address = gone.Address();
    }
    return address;
}

TEST_F(LoginFlowTest, StoppedServerIsReportedAndTheLoginPageIsUsableAgain) {
    server_.address = StoppedServerAddress();
    MainPanel& panel = OpenMainWindow();
    // The reverse of the rejected logins, where the progress is still open behind the box.
    prompts_.onMessage = [&](const ShownMessage&) {
        EXPECT_FALSE(wxIsBusy()) << "the busy cursor ends before the box";
        EXPECT_TRUE(progress_.opened.back().closed) << "the progress closes before the box";
    };
    LogIn(panel, "ada", "pw");
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_NE(prompts_.messages[0].message.find("could not be reached"), wxString::npos);
    EXPECT_NE(prompts_.messages[0].message.find("refused"), wxString::npos);
    EXPECT_EQ(prompts_.messages[0].style, kErrorStyle);
    // There is no config.ini to send the player to, only the field.
    EXPECT_NE(prompts_.messages[0].message.find("(the Game server field of the login page)"),
              wxString::npos)
        << prompts_.messages[0].message;
    EXPECT_EQ(prompts_.messages[0].message.find("config.ini"), wxString::npos);
    ExpectBackOnTheLoginPage(panel);
    ExpectFocusOn(panel, &::LoginPage::Server);
}

TEST_F(LoginFlowTest, SilentServerTimesOutWithABox) {
    server_.limits.connectMs = kEventLimitMs;  // the silence, not the connect, ends it
    // Short, so the test waits a fifth of a second for the silence to count as a failure.
    server_.limits.receiveIdleMs = 200;
    ScriptedServer server({ServerAction::StaySilent()});
    server_.address = server.Address();
    MainPanel& panel = OpenMainWindow();
    LogIn(panel, "ada", "pw");
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_NE(prompts_.messages[0].message.find("could not be reached"), wxString::npos);
    ExpectBackOnTheLoginPage(panel);
    ExpectFocusOn(panel, &::LoginPage::Server);
}

TEST_F(LoginFlowTest, AutoLoginFailureShowsTheBoxBeforeTheMainWindow) {
    // The address goes into config.ini and not into `server_`, because the login happens while the
    // window is being made.
    const ServerAddress stopped = StoppedServerAddress();
    WriteTextFile("config.ini", "Username:ada;\nPassword:pw;\nAutologin:true;\nServer:" +
                                    stopped.host + ":" + std::to_string(stopped.port) + ";\n");
    // Starts as true, so the check below also fails when the hook never ran.
    bool mainWindowShownAtBox = true;
    prompts_.onMessage = [&](const ShownMessage&) {
        mainWindowShownAtBox = false;
        for (wxWindow* window : wxTopLevelWindows)
            if (window->IsShown()) mainWindowShownAtBox = true;
    };
    MainPanel& panel = OpenMainWindow();
    ASSERT_EQ(prompts_.messages.size(), 1u);
    // With a config.ini present the message names both places to correct the address; the
    // stopped-server test above has no such file and expects the field alone.
    EXPECT_NE(prompts_.messages[0].message.find("(the Game server field of the login page and "
                                                "the Server: entry of " +
                                                FullConfigPath() + ")"),
              wxString::npos)
        << "config.ini names the server: " << prompts_.messages[0].message;
    EXPECT_FALSE(mainWindowShownAtBox);
    // The failed login does not keep the window away: it is shown once the box is closed, with the
    // name and password from config.ini filled in.
    EXPECT_TRUE(frame_->IsShown());
    ExpectBackOnTheLoginPage(panel);
    EXPECT_EQ(panel.Login().UserName()->GetValue(), "ada");
    EXPECT_EQ(panel.Login().Password()->GetValue(), "pw");
    ExpectFocusOn(panel, &::LoginPage::Server);
}

}  // namespace
