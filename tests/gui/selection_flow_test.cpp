// From auto-login to an open section window against the local game world,
// and what the user sees when the world stops answering on the way.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dataview.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/main_frame.h"
#include "gui/gui_test_support.h"
#include "gui/section_test_support.h"
#include "gui/widget_inspection.h"
#include "net/server_address.h"
#include "session/config_reader.h"
#include "support/game_world_process.h"
#include "support/scripted_server.h"
#include "ui/main/main_panel.h"
#include "ui/main/village_list.h"
#include "ui/section/field_details_read.h"
#include "ui/section/overview_page.h"
#include "ui/section/section_panel.h"
#include "ui/section/section_window.h"
#include "ui/section/upgrades_panel.h"
#include "ui/ui_context.h"

namespace {

/// Lines of the world's request log, waiting a while for the count expected.
std::vector<std::string> RequestLog(const std::string& path, size_t expected) {
    std::vector<std::string> lines;
    // A steady clock, so that a change of the system time can neither cut the wait short nor
    // stretch it.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(kEventLimitMs);
    while (std::chrono::steady_clock::now() < giveUp) {
        // Each pass reads the file again from its start, so lines kept from the pass before would
        // be counted twice.
        lines.clear();
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        // At least the expected number ends the wait, and the caller compares the size to catch
        // extra requests. With 0 expected, the first pass returns what is there. When time runs
        // out, the shorter list is returned and the caller's check fails.
        if (lines.size() >= expected) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return lines;
}

// Finds the section window through the list of top-level windows, or gives null when none is open.
// A closed window stays in that list until its deferred destruction has run, so callers pump
// events before they expect null.
SectionWindow* OpenSectionWindow() {
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* frame = dynamic_cast<SectionWindow*>(window)) return frame;
    return nullptr;
}

/// The bot started in a fresh folder whose config.ini logs alice in to a
/// frozen local world.
class SelectionFlowTest : public testing::Test {
protected:
    // Members are initialised in the order they are declared: the folder, then the log path inside
    // it, then the world, which is given that path on its command line.
    SelectionFlowTest()
        : logPath_(dir_.Path() + "/world.log"),
          world_(GameWorldFile("small.json"), {"--frozen", "--log", logPath_}) {}

    // The world already runs at this point, so its port is known and can go into the
    // configuration. Tests that need another config.ini overwrite this one before they start the
    // bot.
    void SetUp() override { PrepareAutoLoginFolder(world_.port()); }
    // The windows go first, while the world, the prompts and the UI context are still there.
    void TearDown() override { DestroyAllTopLevelWindows(); }

    // Reads config.ini at the moment of the call, so a test writes its version first. With
    // auto-login configured, the login has run by the time this returns, and the tests look at the
    // village selection straight away. After all windows are destroyed it can be called again,
    // which plays the next start of the program in the same folder.
    MainPanel& StartBot() {
        frame_ = new MainFrame(ui_.Context(), "Quorvel Bot", wxDefaultPosition, wxSize(320, 320),
                               ReadConfig());
        return *frame_->Panel();
    }

    // A row of -1 clears the choice. The events are pumped so that the selection has reached the
    // page and the model before the test goes on.
    void SelectRow(MainPanel& panel, int row) {
        ChooseRow(panel.VillageSelection().Villages(), row);
        PumpEvents();
    }

    /// Logged in, the given village selected, on the build options page.
    MainPanel& StartOnBuildOptions(long row) {
        MainPanel& panel = StartBot();
        SelectRow(panel, row);
        ClickButton(panel.VillageSelection().SelectVillageButton());
        // An EXPECT, because an ASSERT returns without a value and cannot be used in a function
        // that returns a reference.
        EXPECT_EQ(panel.CurrentPage(), BUILD_OPTIONS_PAGE);
        // Boxes and progress dialogs from logging in and switching are dropped, so a test counts
        // only those its own steps cause.
        prompts_.messages.clear();
        progress_.opened.clear();
        return panel;
    }

    // Expecting 0 lines makes the log reader return after a single look, without waiting for
    // requests still to come.
    size_t RequestsSoFar() { return RequestLog(logPath_, 0).size(); }

    // What holds after a request that got no usable connection: exactly one error box, no busy
    // cursor left behind, no section window, and the main window still visible. The message list
    // must be empty before the request. The ASSERT leaves only this helper, not the calling test.
    void ExpectServerUnreachableBox() {
        ASSERT_EQ(prompts_.messages.size(), 1u);
        EXPECT_NE(prompts_.messages[0].message.find("could not be reached"), wxString::npos);
        EXPECT_EQ(prompts_.messages[0].style, wxOK | wxICON_ERROR | wxSTAY_ON_TOP);
        // The cursor must be given back on the failure path too, otherwise the program would look
        // busy for good.
        EXPECT_FALSE(wxIsBusy());
        EXPECT_EQ(OpenSectionWindow(), nullptr);
        EXPECT_TRUE(frame_->IsShown());
    }

    // The order of these members matters: the log path is made from the folder, the world from the
    // log path, and the UI context from the prompts and the progress factory. Destruction runs the
    // other way round.
    ScopedWorkingDirectory dir_;
    std::string logPath_;
    GameWorldProcess world_;
    RecordingPrompts prompts_;
    RecordingProgressFactory progress_;
    TestUi ui_{prompts_, progress_};
    // Owned by wxWidgets. It is set by each start of the bot and dangles once all top-level
    // windows are destroyed.
    MainFrame* frame_ = nullptr;
};

TEST_F(SelectionFlowTest, AutoLoginOpensOnTheVillageSelectionWithTheAccount) {
    MainPanel& panel = StartBot();
    EXPECT_TRUE(prompts_.messages.empty());
    EXPECT_EQ(frame_->GetTitle(), "Quorvel Bot - Village Selection");
    // One dialog covers the whole login; the values and the messages below are its steps in order,
    // five of each.
    ASSERT_EQ(progress_.opened.size(), 1u);
    EXPECT_EQ(progress_.opened[0].values, std::vector<int>({0, 10, 70, 80, 100}));
    EXPECT_EQ(progress_.opened[0].messages,
              std::vector<wxString>({wxString::FromUTF8("Reading the login page\u2026"),
                                     wxString::FromUTF8("Logging in\u2026"),
                                     wxString::FromUTF8("Starting your session\u2026"),
                                     wxString::FromUTF8("Reading your profile\u2026"), "Done"}));
    EXPECT_TRUE(progress_.opened[0].closed);

    VillageSelectionPage& page = panel.VillageSelection();
    EXPECT_EQ(page.UserName()->GetLabel(), "alice");
    EXPECT_EQ(page.Rank()->GetLabel(), "88");
    EXPECT_EQ(page.Tribe()->GetLabel(), "Highlanders");
    EXPECT_EQ(page.Alliance()->GetLabel(), "Wolves");
    ASSERT_EQ(page.Villages()->GetItemCount(), 2);
    EXPECT_EQ(page.Villages()->GetTextValue(0, 1), "Alicetown (capital)");
    EXPECT_EQ(page.Villages()->GetTextValue(1, 1), wxString::FromUTF8("Dörfchen"));
    EXPECT_EQ(page.Villages()->GetTextValue(0, 2), "150");
    EXPECT_FALSE(panel.Model().SessionCookie().empty());
    // The history holds the pages behind the current one, so the village selection itself is not
    // in it.
    EXPECT_EQ(panel.PageHistory(), std::deque<int>({LOGIN_PAGE}));

    const std::string log = ReadTextFile("Logs/Login.log");
    // The log is checked both ways: the password is absent, and the form field is there with a
    // mask, so the first check does not pass merely because the request was never logged.
    EXPECT_EQ(log.find("s3cret"), std::string::npos) << "the password never reaches the log";
    EXPECT_NE(log.find("password=********"), std::string::npos);
}

TEST_F(SelectionFlowTest, TypedGameServerIsOfferedOnceAppendedToConfigAndFillsTheNextStart) {
    // Neither Server nor Autologin is set, so the bot starts on the login page. The text also ends
    // without a line break, which matters for the file compared later.
    const std::string config = "Username:alice;\nPassword:s3cret pass&word;";
    WriteTextFile("config.ini", config);
    MainPanel& panel = StartBot();
    EXPECT_EQ(panel.CurrentPage(), LOGIN_PAGE);
    const std::string address = "http://127.0.0.1:" + std::to_string(world_.port());

    // A server the parser refuses is named in a box before anything is sent.
    panel.Login().Server()->SetValue("gopher://127.0.0.1");
    ClickButton(panel.Login().LoginButton());
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_TRUE(prompts_.messages[0].message.StartsWith(
        "The game server address cannot be used: the scheme \"gopher\" is not known"));
    // The refusal happens before a connection is made, so the world's log is still empty.
    EXPECT_EQ(RequestsSoFar(), 0u);
    EXPECT_EQ(panel.CurrentPage(), LOGIN_PAGE);

    panel.Login().Server()->SetValue(address);
    // Queued before the click, because the question is asked and answered while the click is being
    // handled.
    prompts_.answers.push_back(Answer::Affirmative);
    ClickButton(panel.Login().LoginButton());
    EXPECT_EQ(panel.CurrentPage(), VILLAGE_SELECTION_PAGE);
    ASSERT_EQ(prompts_.questions.size(), 1u);
    // The question names both the address to be remembered and the file it would be written to.
    EXPECT_NE(prompts_.questions[0].message.find(wxString(address)), wxString::npos);
    EXPECT_NE(prompts_.questions[0].message.find(wxString(FullConfigPath())), wxString::npos);
    // The old text is kept as it was. As it ended without a line break, one is put in before the
    // new entry, so Server starts on a line of its own.
    EXPECT_EQ(ReadTextFile("config.ini"), config + "\nServer:" + address + ";\n");

    // The next login asks nothing: config.ini names the server now.
    ClickButton(panel.VillageSelection().LogoutButton());
    // The address is still in the field after logging out, so the next click can log in without
    // typing.
    EXPECT_EQ(panel.Login().Server()->GetValue(), address);
    ClickButton(panel.Login().LoginButton());
    EXPECT_EQ(panel.CurrentPage(), VILLAGE_SELECTION_PAGE);
    EXPECT_EQ(prompts_.questions.size(), 1u);

    // The program's settings keep who logged in where, never the password.
    EXPECT_EQ(ReadTextFile("quorvel-bot.settings").find("s3cret"), std::string::npos);
}

// The password runs to the end of the file without its ';': remembering the
// server must not make the new line part of it.
TEST_F(SelectionFlowTest, RememberedServerLeavesAnUnterminatedPasswordAsItRead) {
    WriteTextFile("config.ini", "Username:alice;\nPassword:s3cret pass&word");
    const Config before = ReadConfig();
    // Makes sure the reader takes an unterminated value up to the end of the file; the comparison
    // at the end relies on this starting point.
    ASSERT_EQ(before.password, std::optional<std::string>("s3cret pass&word"));
    MainPanel& panel = StartBot();
    const std::string address = "http://127.0.0.1:" + std::to_string(world_.port());
    panel.Login().Server()->SetValue(address);
    prompts_.answers.push_back(Answer::Affirmative);
    ClickButton(panel.Login().LoginButton());
    ASSERT_EQ(panel.CurrentPage(), VILLAGE_SELECTION_PAGE);
    ASSERT_EQ(prompts_.questions.size(), 1u);
    EXPECT_TRUE(prompts_.messages.empty()) << "no failure told";

    // Reads the file afresh, as the next start would. Had the new line simply been appended, the
    // password would have run on through it to the next semicolon, and no server would have been
    // found.
    const Config after = ReadConfig();
    EXPECT_EQ(after.userName, "alice");
    EXPECT_EQ(after.password, before.password);
    EXPECT_EQ(after.serverEntry, std::optional<std::string>(address));
}

TEST_F(SelectionFlowTest, DeclinedGameServerOfferLeavesConfigAloneYetTheNextStartFillsIt) {
    WriteTextFile("config.ini", "Username:alice;\nPassword:s3cret pass&word;\n");
    MainPanel& panel = StartBot();
    const std::string address = "http://127.0.0.1:" + std::to_string(world_.port());
    panel.Login().Server()->SetValue(address);
    ClickButton(panel.Login().LoginButton());  // the question ends without its button: Cancel
    ASSERT_EQ(prompts_.questions.size(), 1u);
    // The whole file is compared, so even a changed line break would show.
    EXPECT_EQ(ReadTextFile("config.ini"), "Username:alice;\nPassword:s3cret pass&word;\n");
    ClickButton(panel.VillageSelection().LogoutButton());
    // A second login in the same run with the same server; the declined offer must not come back.
    ClickButton(panel.Login().LoginButton());
    EXPECT_EQ(panel.CurrentPage(), VILLAGE_SELECTION_PAGE);
    EXPECT_EQ(prompts_.questions.size(), 1u) << "offered once";

    // The next start fills the server the login went to, kept in the program's settings;
    // a Server: entry in config.ini still comes first.
    DestroyAllTopLevelWindows();
    EXPECT_EQ(StartBot().Login().Server()->GetValue(), address);
    DestroyAllTopLevelWindows();
    WriteTextFile("config.ini", "Username:alice;\nServer:127.0.0.1:1;\n");
    EXPECT_EQ(StartBot().Login().Server()->GetValue(), "http://127.0.0.1:1");
}

/// config.ini with alice's auto-login and the given entries after it.
void WriteConfigWith(const std::string& entries) {
    // Replaces the file made in SetUp. Each extra entry brings its own semicolon and line break.
    WriteTextFile("config.ini",
                  "Username:alice;\nPassword:s3cret pass&word;\nAutologin:true;\n" + entries);
}

TEST_F(SelectionFlowTest, UnusableServerEntryIsToldOnTheLoginPageAndCorrectedThere) {
    const std::string address = "127.0.0.1:" + std::to_string(world_.port());
    WriteConfigWith("Server:gopher://" + address + ";\n");
    bool overTheLoginPage = false;
    // Set before the bot starts, as the box appears without a further step by the test. The
    // callback looks at the window at the moment of the box, which a check made afterwards could
    // not do.
    prompts_.onMessage = [&](const ShownMessage&) {
        overTheLoginPage = frame_->IsShown() && frame_->GetTitle() == "Quorvel Bot - Login";
    };
    MainPanel& panel = StartBot();
    // The box comes only once events run, after the constructor has returned; by then frame_ is
    // set, which the callback above needs.
    ASSERT_TRUE(WaitUntil([&] { return !prompts_.messages.empty(); }));
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_TRUE(prompts_.messages[0].message.StartsWith(
        "The Server: entry of " + FullConfigPath() +
        " cannot be used: the scheme \"gopher\" is not known"));
    EXPECT_EQ(prompts_.messages[0].caption, "Quorvel Bot");
    EXPECT_EQ(prompts_.messages[0].style, wxOK | wxICON_ERROR | wxSTAY_ON_TOP);
    EXPECT_TRUE(overTheLoginPage);
    // No auto-login while the entry is bad: nothing went to any server.
    EXPECT_EQ(panel.CurrentPage(), LOGIN_PAGE);
    EXPECT_EQ(RequestsSoFar(), 0u);
    EXPECT_EQ(panel.Login().Server()->GetValue(), "gopher://" + address) << "as config.ini said";
    // The focus is where the correction has to be typed.
    EXPECT_TRUE(HoldsWindowFocus(panel.Login().Server()));

    panel.Login().Server()->SetValue(address);
    ClickButton(panel.Login().LoginButton());
    EXPECT_EQ(panel.CurrentPage(), VILLAGE_SELECTION_PAGE);
    EXPECT_EQ(prompts_.messages.size(), 1u);
    EXPECT_TRUE(prompts_.questions.empty()) << "config.ini names a server already";
}

TEST_F(SelectionFlowTest, UnusableProxyEntryIsToldAndNoLoginGoesAroundIt) {
    const std::string address = "127.0.0.1:" + std::to_string(world_.port());
    // The server is usable and only the proxy is not, so what stops the login here can only be the
    // proxy entry.
    WriteConfigWith("Server:" + address + ";\nProxy:ftp://proxy.example;\n");
    MainPanel& panel = StartBot();
    ASSERT_TRUE(WaitUntil([&] { return !prompts_.messages.empty(); }));
    ASSERT_EQ(prompts_.messages.size(), 1u);
    // Kept to compare with the second box, which must say exactly the same.
    const wxString problem = prompts_.messages[0].message;
    EXPECT_TRUE(problem.StartsWith("The Proxy: entry of " + FullConfigPath() +
                                   " cannot be used: the scheme \"ftp\" is not known"));
    EXPECT_EQ(prompts_.messages[0].caption, "Quorvel Bot");
    EXPECT_EQ(panel.CurrentPage(), LOGIN_PAGE);
    // The usable server is filled in as usual, with its scheme added.
    EXPECT_EQ(panel.Login().Server()->GetValue(), "http://" + address);
    EXPECT_TRUE(HoldsWindowFocus(panel.Login().Server()));

    // The proxy is never guessed: Login tells the entry again and sends nothing.
    ClickButton(panel.Login().LoginButton());
    ASSERT_EQ(prompts_.messages.size(), 2u);
    // The login page has no way round the proxy entry: pressing Login repeats the problem instead
    // of connecting directly.
    EXPECT_EQ(prompts_.messages[1].message, problem);
    EXPECT_EQ(panel.CurrentPage(), LOGIN_PAGE);
    EXPECT_EQ(RequestsSoFar(), 0u);
}

TEST_F(SelectionFlowTest, SelectVillageWithoutARowAsksForOneAndSendsNothing) {
    MainPanel& panel = StartBot();
    SelectRow(panel, -1);  // as Ctrl+click on the chosen row does
    // Counted after the login, so the comparison at the end covers only what pressing the button
    // sends.
    const size_t before = RequestsSoFar();
    EXPECT_FALSE(panel.VillageSelection().SelectVillageButton()->IsEnabled());
    // Should the button still be pressed, it asks for a row.
    ClickButton(panel.VillageSelection().SelectVillageButton());
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].message, "Please select a village from the list.");
    EXPECT_EQ(prompts_.messages[0].caption, "Quorvel Bot - Village");
    EXPECT_EQ(prompts_.messages[0].style, wxOK | wxICON_ERROR | wxSTAY_ON_TOP);
    EXPECT_EQ(progress_.opened.back().title, "Select Village Progress");
    // The dialog opens and ends with no step in between, because nothing is asked of the server.
    EXPECT_EQ(progress_.opened.back().values, std::vector<int>({0, 100}));
    EXPECT_EQ(panel.CurrentPage(), VILLAGE_SELECTION_PAGE);
    EXPECT_EQ(RequestsSoFar(), before);
    EXPECT_TRUE(HoldsWindowFocus(panel.VillageSelection().Villages()));
}

// Presses real keys, so it runs alone.
TEST_F(SelectionFlowTest, RealKeyArrowAfterTheNoVillageBoxChoosesARow) {
    MainPanel& panel = StartBot();
    SelectRow(panel, -1);
    frame_->Raise();
    // Puts the focus somewhere other than the list. Only if the box's end moves it to the list can
    // the arrow key below choose a row.
    panel.VillageSelection().ExitButton()->SetFocus();
    ClickButton(panel.VillageSelection().SelectVillageButton());
    ASSERT_EQ(prompts_.messages.size(), 1u);
    // Lets pending focus changes settle, as the simulated key goes to whatever holds the focus
    // when it arrives.
    PumpEvents();
    wxUIActionSimulator keys;
    keys.Char(WXK_DOWN);
    // The key travels through the windowing system and arrives later, so the result is waited for,
    // not checked at once.
    EXPECT_TRUE(WaitUntil([&] { return panel.Model().ListSelection() >= 0; }));
    EXPECT_TRUE(panel.VillageSelection().SelectVillageButton()->IsEnabled());
    EXPECT_EQ(panel.CurrentPage(), VILLAGE_SELECTION_PAGE);
}

// Shift+Tab from nowhere lands on Exit, where Enter would end the program;
// from the list the box leaves the focus in, it lands on the list's own
// headings. Presses real keys, so it runs alone.
TEST_F(SelectionFlowTest, RealKeyShiftTabAfterAVillageBoxStaysOffExit) {
    MainPanel& panel = StartBot();
    SelectRow(panel, -1);
    frame_->Raise();
    ClickButton(panel.VillageSelection().SelectVillageButton());
    PumpEvents();
    VillageList* list = panel.VillageSelection().Villages();
    // The starting point for the key press: from anywhere else, Shift+Tab would prove nothing
    // about the list.
    ASSERT_TRUE(HoldsWindowFocus(list));
    wxUIActionSimulator keys;
    keys.Char(WXK_TAB, wxMOD_SHIFT);
    // Waits until the focus has moved at all; without this, the check that Exit has no focus would
    // pass before the key arrived.
    ASSERT_TRUE(WaitUntil([&] { return !HoldsWindowFocus(list); }));
    EXPECT_FALSE(HoldsWindowFocus(panel.VillageSelection().ExitButton()));
    EXPECT_TRUE(FocusWithin(list)) << "a heading of the list";
}

// Presses real keys, so it runs alone.
TEST_F(SelectionFlowTest, RealKeyEnterRightAfterAutoLoginOpensTheChosenVillage) {
    MainPanel& panel = StartBot();
    VillageList* list = panel.VillageSelection().Villages();
    EXPECT_EQ(list->GetSelectedRow(), 0) << "the first village, as none was opened before";
    EXPECT_EQ(panel.Model().ListSelection(), 0);
    // A simulated key reaches only the active window, so the frame is raised and the focus awaited
    // before the key is sent.
    frame_->Raise();
    ASSERT_TRUE(WaitUntil([&] { return HoldsWindowFocus(list); }));
    wxUIActionSimulator keys;
    keys.Char(WXK_RETURN);
    // Enter alone goes from the preselected row through the switch to the next page, with no click
    // in between.
    ASSERT_TRUE(WaitUntil([&] { return panel.CurrentPage() == BUILD_OPTIONS_PAGE; }));
    EXPECT_EQ(panel.BuildOptions().ActiveVillage()->GetLabelText(), "Active village: Alicetown");
}

// Presses real keys, so it runs alone.
TEST_F(SelectionFlowTest, RealKeyDownOnAFreshListMovesToTheSecondRow) {
    MainPanel& panel = StartBot();
    VillageList* list = panel.VillageSelection().Villages();
    ASSERT_EQ(list->GetSelectedRow(), 0) << "the arrows start from the chosen row";
    frame_->Raise();
    ASSERT_TRUE(WaitUntil([&] { return HoldsWindowFocus(list); }));
    wxUIActionSimulator keys;
    keys.Char(WXK_DOWN);
    EXPECT_TRUE(WaitUntil([&] { return panel.Model().ListSelection() == 1; }))
        << "row " << panel.Model().ListSelection();
    // The control and the model must agree: the control shows the row, but the model's selection
    // is what the test waited for.
    EXPECT_EQ(list->GetSelectedRow(), 1);
}

TEST_F(SelectionFlowTest, NextLoginChoosesTheVillageOpenedLastTime) {
    // Opens row 1, not only selects it, since an opened village is what the next login looks for.
    // Row 0 would be chosen anyway and show nothing.
    StartOnBuildOptions(1);
    // Ends this run of the bot. The folder stays, so whatever the program saved there is found by
    // the next start.
    DestroyAllTopLevelWindows();

    MainPanel& panel = StartBot();
    VillageList* list = panel.VillageSelection().Villages();
    EXPECT_EQ(panel.Model().ListSelection(), 1);
    EXPECT_EQ(list->GetSelectedRow(), 1);
    EXPECT_TRUE(HoldsWindowFocus(list));
    EXPECT_TRUE(panel.VillageSelection().SelectVillageButton()->IsEnabled());

    // The same after logging out and in again within the run.
    ClickButton(panel.VillageSelection().LogoutButton());
    ClickButton(panel.Login().LoginButton());
    // The list pointer from before the logout is still in use here: the page is kept and filled
    // again, not rebuilt.
    EXPECT_EQ(panel.Model().ListSelection(), 1);
    EXPECT_EQ(list->GetSelectedRow(), 1);
}

TEST_F(SelectionFlowTest, VillageWithoutALinkIsNotSwitched) {
    MainPanel& panel = StartBot();
    // Renamed in the model only. The world still lists the village under its own name, so its
    // overview offers no link that fits.
    panel.Model().GetAccount().villages[1].name = "Nowhere";
    SelectRow(panel, 1);
    const size_t before = RequestsSoFar();
    // Starts with the focus on the button, so that finding it on the list afterwards shows it was
    // moved.
    panel.VillageSelection().SelectVillageButton()->SetFocus();
    ClickButton(panel.VillageSelection().SelectVillageButton());
    EXPECT_TRUE(HoldsWindowFocus(panel.VillageSelection().Villages())) << "to choose again";
    ASSERT_EQ(prompts_.messages.size(), 1u);
    // Only the first line of the message is compared; text may follow it.
    EXPECT_EQ(prompts_.messages[0].message.BeforeFirst('\n'),
              "The village could not be made active: the game's village overview has no link "
              "to it.");
    EXPECT_EQ(prompts_.messages[0].caption, "Quorvel Bot - Village");
    EXPECT_EQ(panel.CurrentPage(), VILLAGE_SELECTION_PAGE);
    // Waits for one more request than before. Exactly one must have come, and it is the overview,
    // so no switch was sent without a link.
    const std::vector<std::string> log = RequestLog(logPath_, before + 1);
    ASSERT_EQ(log.size(), before + 1) << "only the overview is asked for";
    EXPECT_NE(log.back().find("/dorf3.php"), std::string::npos);
}

TEST_F(SelectionFlowTest, SelectVillageSwitchesAndBackAllowsAnother) {
    MainPanel& panel = StartBot();
    EXPECT_TRUE(panel.VillageSelection().SelectVillageButton()->IsEnabled()) << "a row is chosen";
    SelectRow(panel, 1);
    EXPECT_TRUE(panel.VillageSelection().SelectVillageButton()->IsEnabled());
    ClickButton(panel.VillageSelection().SelectVillageButton());
    EXPECT_TRUE(prompts_.messages.empty()) << "the next page tells the switch, not a box";
    EXPECT_EQ(frame_->GetTitle(), "Quorvel Bot - Build Options");
    EXPECT_EQ(panel.BuildOptions().ActiveVillage()->GetLabelText(),
              wxString::FromUTF8("Active village: Dörfchen"));
    // The selected village is an index into the account's villages, so the second row gives 1.
    EXPECT_EQ(panel.Model().GetAccount().selectedVillage, 1u);
    EXPECT_EQ(panel.PageHistory(), std::deque<int>({LOGIN_PAGE, VILLAGE_SELECTION_PAGE}));
    // The last request is the switch itself, and its number tells the villages apart: 302 for the
    // second row, 301 for the first.
    EXPECT_NE(RequestLog(logPath_, 0).back().find("newdid=302"), std::string::npos);

    ClickButton(panel.BuildOptions().BackButton());
    EXPECT_EQ(panel.CurrentPage(), VILLAGE_SELECTION_PAGE);
    SelectRow(panel, 0);
    // Activating the row does the same as the button, so the second village switch takes the other
    // way in.
    ActivateRow(panel.VillageSelection().Villages(), 0);
    EXPECT_EQ(panel.CurrentPage(), BUILD_OPTIONS_PAGE);
    EXPECT_EQ(panel.Model().GetAccount().selectedVillage, 0u);
    // Going back takes a page off the history and going forward adds it again, so a round trip
    // does not make it longer.
    EXPECT_EQ(panel.PageHistory(), std::deque<int>({LOGIN_PAGE, VILLAGE_SELECTION_PAGE}));
    EXPECT_NE(RequestLog(logPath_, 0).back().find("newdid=301"), std::string::npos);
}

TEST_F(SelectionFlowTest, LogOutAndLogInAgainShowsTheAccountOnce) {
    MainPanel& panel = StartBot();
    SelectRow(panel, 1);
    const size_t before = RequestsSoFar();
    ClickButton(panel.VillageSelection().LogoutButton());
    EXPECT_EQ(RequestsSoFar(), before) << "logging out asks the server nothing";
    EXPECT_EQ(panel.CurrentPage(), LOGIN_PAGE);
    // Logging out is purely local: the session cookie is dropped, and the next login has to obtain
    // a new one.
    EXPECT_TRUE(panel.Model().SessionCookie().empty());

    ClickButton(panel.Login().LoginButton());
    EXPECT_TRUE(prompts_.messages.empty());
    EXPECT_EQ(panel.CurrentPage(), VILLAGE_SELECTION_PAGE);
    EXPECT_FALSE(panel.Model().SessionCookie().empty());
    // Two villages and not four: the second login replaces the account's data instead of adding to
    // it.
    EXPECT_EQ(panel.Model().GetAccount().villages.size(), 2u);
    EXPECT_EQ(panel.VillageSelection().Villages()->GetItemCount(), 2);
    EXPECT_EQ(panel.Model().ListSelection(), 0) << "row 1 was only chosen, never opened";
    EXPECT_EQ(panel.VillageSelection().Villages()->GetSelectedRow(), 0);
    EXPECT_TRUE(panel.VillageSelection().SelectVillageButton()->IsEnabled());
    EXPECT_EQ(panel.PageHistory(), std::deque<int>({LOGIN_PAGE}));
}

/// The next-upgrades cell of the field's row: 2 is its wood, 6 its time.
std::string UpgradeCell(SectionPanel* panel, int row, int column) {
    // Rows follow the fields in order from 0, so row 17 is the one labelled Field 18. Row and
    // column must exist, as the index is not checked.
    return ListRow(panel->UpgradesPage()->UpgradeList(), row)[static_cast<size_t>(column)];
}

// Stands in the time column while a field's build page is awaited. A cell that differs from it is
// no longer waiting.
const std::string Reading = "reading\u2026";

// The window opens after the resource page alone, and the costs of the 18 fields arrive in the
// background. Holding the build pages freezes the state in between, so that both halves can be
// checked without a race.
TEST_F(SelectionFlowTest, ResourcesOpensOnTheResourcePageAndCostsFillInAsBuildPagesCome) {
    MainPanel& panel = StartOnBuildOptions(1);
    const size_t before = RequestsSoFar();
    // Must come before the click. Otherwise the first pages could arrive before the checks on the
    // unfinished state.
    ASSERT_TRUE(world_.HoldBuildPages());
    ClickButton(panel.BuildOptions().ResourcesButton());

    // The window is there while every build page is still held by the world.
    EXPECT_TRUE(prompts_.messages.empty());
    for (const RecordedProgress& opened : progress_.opened)
        EXPECT_TRUE(opened.closed) << "a slow page's dialog is gone with the window's opening";
    SectionWindow* section = OpenSectionWindow();
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->GetTitle(), "Quorvel Bot - Resources");
    EXPECT_TRUE(section->IsShown());
    EXPECT_FALSE(frame_->IsShown());
    SectionPanel* shown = section->Panel();
    // A reference into the panel, not a copy, so the loop over the fields after the release sees
    // the costs that were filled in meanwhile.
    const Village& village = shown->ShownVillage();
    ASSERT_EQ(village.stocks.size(), 4u);
    ASSERT_EQ(village.fields.size(), 18u);
    EXPECT_EQ(village.stocks[1].amount, "4000");
    EXPECT_TRUE(shown->Ticker().IsRunning());
    // The last field, whose page is held like the rest, so no cost can be there yet.
    EXPECT_TRUE(village.fields[17].upgradeCost.empty());
    FieldDetailsRead* read = shown->DetailsRead();
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->Reading());
    EXPECT_TRUE(read->IsShown());
    EXPECT_EQ(read->Line()->GetLabelText(), "Reading build pages: 0 of 18");
    EXPECT_TRUE(read->CancelButton()->IsShown());
    // The upgrade column counts one level up from the level read, so a field at level 1 would read
    // 1 -> 2.
    EXPECT_EQ(UpgradeCell(shown, 0, 1), village.fields[0].level + " -> " +
                                            std::to_string(std::stoi(village.fields[0].level) + 1))
        << "the resource page's levels are there";
    EXPECT_EQ(UpgradeCell(shown, 17, 6), Reading);
    // The level is known from the resource page, but the production comes with the build page, so
    // an ellipsis keeps its place.
    EXPECT_NE(shown->Overview()->OverviewText()->GetValue().find(
                  wxString::FromUTF8("(Field 18) : Level 1 : \u2026 Iron/hr")),
              wxString::npos)
        << shown->Overview()->OverviewText()->GetValue();

    ASSERT_TRUE(world_.ReleaseBuildPages());
    // The read runs beside the window and ends only while events are handled, which the wait does.
    ASSERT_TRUE(WaitUntil([&] { return !read->Reading(); }));
    EXPECT_FALSE(read->IsShown()) << "every cost is in: the line goes";
    EXPECT_EQ(shown->Overview()->OverviewText()->GetValue().find(wxString::FromUTF8("\u2026")),
              wxString::npos);
    for (const ResourceField& field : village.fields) EXPECT_FALSE(field.upgradeCost.empty());
    for (int row = 0; row < 18; ++row) EXPECT_NE(UpgradeCell(shown, row, 6), Reading) << row;
    EXPECT_NE(UpgradeCell(shown, 17, 6), "");
    // The resource page and one build page a field, as before.
    EXPECT_EQ(RequestLog(logPath_, before + 19).size(), before + 19);
    EXPECT_TRUE(prompts_.messages.empty());

    // A forced close, which cannot be vetoed, so no question can stand in the way of the end of
    // the test.
    section->Close(true);
    PumpEvents();
    EXPECT_TRUE(frame_->IsShown());
    EXPECT_EQ(panel.CurrentPage(), BUILD_OPTIONS_PAGE);
}

TEST_F(SelectionFlowTest, CancelInTheWindowKeepsWhatCameAndReadAgainReadsTheRest) {
    MainPanel& panel = StartOnBuildOptions(1);
    ASSERT_TRUE(world_.HoldBuildPages());
    ClickButton(panel.BuildOptions().ResourcesButton());
    SectionWindow* section = OpenSectionWindow();
    ASSERT_NE(section, nullptr);
    SectionPanel* shown = section->Panel();
    FieldDetailsRead* read = shown->DetailsRead();
    ASSERT_TRUE(read->Reading());

    // The build pages are still held, so the read can end only through this cancel.
    ClickButton(read->CancelButton());
    // The cancel takes effect later, not within the click, so the end is waited for.
    ASSERT_TRUE(WaitUntil([&] { return !read->Reading(); }));
    EXPECT_TRUE(section->IsShown()) << "the window stays with what it has";
    EXPECT_EQ(shown->ShownVillage().fields.size(), 18u);
    EXPECT_EQ(shown->ShownVillage().stocks.size(), 4u);
    const wxString line = read->Line()->GetLabelText();
    EXPECT_TRUE(line.StartsWith("Costs missing for ")) << line;
    EXPECT_NE(line.find("(it was cancelled). Read Again reads them."), wxString::npos) << line;
    // The last field is among those named, as its page never came.
    EXPECT_NE(line.find("(Field 18)"), wxString::npos) << line;
    EXPECT_FALSE(read->CancelButton()->IsShown());
    EXPECT_TRUE(read->ReadAgainButton()->IsShown());
    EXPECT_TRUE(read->ReadAgainButton()->IsEnabled());
    EXPECT_NE(UpgradeCell(shown, 17, 6), Reading) << "nothing says it is still being read";
    EXPECT_TRUE(prompts_.messages.empty()) << "no box: the window says it";

    // Released before reading again, or the second read would wait on held pages just as the first
    // did.
    ASSERT_TRUE(world_.ReleaseBuildPages());
    ClickButton(read->ReadAgainButton());
    EXPECT_TRUE(read->Reading());
    ASSERT_TRUE(WaitUntil([&] { return !read->Reading(); }));
    EXPECT_FALSE(read->IsShown());
    // Checks each field, so a repeated read that left out one of the missing costs would be
    // noticed.
    for (const ResourceField& field : shown->ShownVillage().fields)
        EXPECT_FALSE(field.upgradeCost.empty());
}

TEST_F(SelectionFlowTest, ClosingTheWindowWhileBuildPagesComeDropsTheirRead) {
    MainPanel& panel = StartOnBuildOptions(1);
    ASSERT_TRUE(world_.HoldBuildPages());
    ClickButton(panel.BuildOptions().ResourcesButton());
    SectionWindow* section = OpenSectionWindow();
    ASSERT_NE(section, nullptr);
    section->Close(true);
    PumpEvents();
    EXPECT_TRUE(frame_->IsShown());
    // The read ends by its cancel, its pages still held: nothing reaches a window gone.
    OperationHost& operations = panel.Context().operations;
    // The window is gone, but its background read may still be winding up. Waiting for the count
    // to reach zero shows that the cancel alone ends it.
    ASSERT_TRUE(WaitUntil([&] { return operations.BackgroundCount() == 0; }));
    EXPECT_TRUE(panel.Context().runner.IsIdle());
    EXPECT_TRUE(prompts_.messages.empty());
    // Let go only after the checks. Released earlier, the read could have ended by simply
    // finishing.
    ASSERT_TRUE(world_.ReleaseBuildPages());
}

// These sections need only the stocks, so one page is enough and no build pages are asked for.
TEST_F(SelectionFlowTest, BuildingsAndUnitsOpenAfterOneRequest) {
    struct Case {
        wxButton* button;
        wxString title;
    };
    MainPanel& panel = StartOnBuildOptions(0);
    const BuildOptionsPage& options = panel.BuildOptions();
    for (const Case& c : {Case{options.BuildingsButton(), "Quorvel Bot - Buildings"},
                          Case{options.UnitsButton(), "Quorvel Bot - Units"}}) {
        // Counted again in each pass, as the first section's request is in the log by the second.
        const size_t before = RequestsSoFar();
        ClickButton(c.button);
        EXPECT_EQ(RequestLog(logPath_, before + 1).size(), before + 1);
        SectionWindow* section = OpenSectionWindow();
        ASSERT_NE(section, nullptr);
        EXPECT_EQ(section->GetTitle(), c.title);
        EXPECT_FALSE(frame_->IsShown());
        // A single page opens the window without any progress dialog.
        EXPECT_TRUE(progress_.opened.empty());
        section->Close(true);
        // The closed window stays in the list of top-level windows until events run, and the
        // search after this would still find it.
        PumpEvents();
        EXPECT_EQ(OpenSectionWindow(), nullptr);
        EXPECT_TRUE(frame_->IsShown());
    }
    EXPECT_TRUE(prompts_.messages.empty());
}

TEST_F(SelectionFlowTest, StoppedWorldAtSelectVillageKeepsThePage) {
    MainPanel& panel = StartBot();
    // Stopped only after the login, so the first request to fail is the one for the village
    // switch.
    world_.Stop();
    SelectRow(panel, 0);
    // The focus starts on the button, but after the failure it belongs on the list, where the user
    // can choose again.
    panel.VillageSelection().SelectVillageButton()->SetFocus();
    ClickButton(panel.VillageSelection().SelectVillageButton());
    ExpectServerUnreachableBox();
    EXPECT_EQ(panel.CurrentPage(), VILLAGE_SELECTION_PAGE);
    EXPECT_TRUE(progress_.opened.back().closed);
    EXPECT_TRUE(panel.VillageSelection().Villages()->IsShown());
    EXPECT_TRUE(HoldsWindowFocus(panel.VillageSelection().Villages()));
}

TEST_F(SelectionFlowTest, StoppedWorldAtEachSectionKeepsTheBuildOptions) {
    MainPanel& panel = StartOnBuildOptions(0);
    world_.Stop();
    const BuildOptionsPage& options = panel.BuildOptions();
    for (wxButton* button :
         {options.ResourcesButton(), options.BuildingsButton(), options.UnitsButton()}) {
        // The helper expects exactly one box, so the box of the pass before must go.
        prompts_.messages.clear();
        // Put on another control first, so that focus on the pressed button afterwards shows it
        // was brought there.
        options.BackButton()->SetFocus();
        ClickButton(button);
        ExpectServerUnreachableBox();
        EXPECT_EQ(panel.CurrentPage(), BUILD_OPTIONS_PAGE);
        EXPECT_TRUE(HoldsWindowFocus(button)) << "back on " << button->GetLabel();
    }
}

// The connection succeeds but no answer ever comes, so the limit on idle receiving has to end the
// request.
TEST_F(SelectionFlowTest, SilentServerDuringResourcesTimesOut) {
    MainPanel& panel = StartOnBuildOptions(0);
    // The silence, not the connect, ends it.
    panel.Model().Server().limits.connectMs = kEventLimitMs;
    panel.Model().Server().limits.receiveIdleMs = 200;
    ScriptedServer silent({ServerAction::StaySilent()});
    // The address is changed only after the login and the village switch went to the real world,
    // so just the section's request meets the silent server.
    panel.Model().Server().address = silent.Address();
    ClickButton(panel.BuildOptions().ResourcesButton());
    ExpectServerUnreachableBox();
    EXPECT_NE(prompts_.messages[0].message.find("did not answer"), wxString::npos);
}

TEST_F(SelectionFlowTest, ResourcePageWithoutStocksOpensNoWindow) {
    MainPanel& panel = StartOnBuildOptions(0);
    // A complete answer with a success status but a page without stocks: the connection works and
    // only reading the page fails.
    ScriptedServer other({ServerAction::AnswerAndClose(
        "HTTP/1.1 200 OK\r\n\r\n<html><body>Maintenance</body></html>\n")});
    panel.Model().Server().address = other.Address();
    // Resources reads further pages and Units does not, yet both begin with the same stocks and
    // must give up in the same way.
    for (wxButton* button :
         {panel.BuildOptions().ResourcesButton(), panel.BuildOptions().UnitsButton()}) {
        prompts_.messages.clear();
        ClickButton(button);
        ASSERT_EQ(prompts_.messages.size(), 1u);
        // The wording differs from that for an unreachable server, since here an answer did
        // arrive.
        EXPECT_NE(prompts_.messages[0].message.find("could not be read"), wxString::npos);
        EXPECT_EQ(OpenSectionWindow(), nullptr);
        EXPECT_TRUE(frame_->IsShown());
        EXPECT_FALSE(wxIsBusy());
    }
    // A failed read leaves the model's village as it was, without stocks; filling in zeros would
    // later pass for real amounts.
    EXPECT_TRUE(panel.Model().GetAccount().villages[0].stocks.empty()) << "nothing made up is kept";
}

}  // namespace
