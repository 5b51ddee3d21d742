// The main window by eye, keyboard and screen reader: pages that fit, keys,
// focus, names, and the way back to the login when a session ends.
#include <gtest/gtest.h>
#include <wx/accel.h>
#include <wx/button.h>
#include <wx/dataview.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/main_frame.h"
#include "gui/gui_test_support.h"
#include "gui/widget_inspection.h"
#include "session/config_reader.h"
#include "session/flows.h"
#include "ui/accessibility.h"
#include "ui/main/main_panel.h"
#include "ui/main/village_list.h"

namespace {

// The size asked for at creation. Pages that need more may make the frame larger, so most layout
// checks treat it as a lower bound.
const wxSize kDefaultSize(320, 320);

/// An account whose texts are longer than the window's first size.
Account LongAccount() {
    // The sample account has three villages, so the five added below make eight rows, and index 1
    // can be renamed. The "&" in the alliance name matters too: a label would take a single one
    // for a mnemonic mark.
    Account account = SampleAccount();
    account.allianceName = "The Very Long Named Alliance Of The Northern Hills & Valleys";
    account.tribe = "Highlanders";
    account.villages[1].name = "Dörfchen an der langen Straße hinter den sieben Bergen";
    for (int i = 0; i < 5; ++i) {
        Village village;
        village.name = "Outpost by the great river number " + std::to_string(i + 1);
        village.population = "1234";
        village.coordinates = "(-123|456)";
        account.villages.push_back(village);
    }
    return account;
}

class MainWindowAccessTest : public testing::Test {
protected:
    void TearDown() override { DestroyAllTopLevelWindows(); }

    // The config has to be on disk before ReadConfig() reads it, which happens as the frame is
    // created. Without an argument no file is written.
    MainPanel& Open(const std::string& config = "") {
        if (!config.empty()) WriteTextFile("config.ini", config);
        frame_ = new MainFrame(ui_.Context(), "Quorvel Bot", wxDefaultPosition, kDefaultSize,
                               ReadConfig());
        PumpEvents();
        return *frame_->Panel();
    }
    MainPanel& Panel() { return *frame_->Panel(); }

    // The model is filled before the page is opened, since the page shows what the model holds.
    // Starting from the login page, the move leaves LOGIN_PAGE as the one entry in the history.
    void ShowVillagesOf(const Account& account) {
        LoginResult login;  // as a login tells the model, and the model the pages
        login.account = account;
        Panel().Model().LoggedIn(login);
        Panel().MoveForward(VILLAGE_SELECTION_PAGE);
        PumpEvents();
    }
    void ShowBuildOptionsFor(const Account& account, uint32_t village) {
        ShowVillagesOf(account);
        // Written straight into the model, so no switch request is sent. It must be set before the
        // move, because the page writes the village's name when it opens.
        Panel().Model().GetAccount().selectedVillage = village;
        Panel().MoveForward(BUILD_OPTIONS_PAGE);
        PumpEvents();
    }
    /// Opens the page with the given number the way the user reaches it.
    void GoTo(int page, const Account& account) {
        // Relies on the page numbers rising along the user's path: login, village selection, build
        // options. The login page needs no step and ignores the account; build options goes
        // through the village selection first.
        if (page >= VILLAGE_SELECTION_PAGE) ShowVillagesOf(account);
        if (page == BUILD_OPTIONS_PAGE) {
            Panel().Model().GetAccount().selectedVillage = 1;
            Panel().MoveForward(BUILD_OPTIONS_PAGE);
            PumpEvents();
        }
    }
    void Click(int id) {
        wxCommandEvent click(wxEVT_BUTTON, id);
        Panel().GetEventHandler()->ProcessEvent(click);
        PumpEvents();
    }

    /// Every shown control lies inside the panel at no less than its minimum size.
    void ExpectNothingClipped() {
        // Children's rectangles are relative to the panel, so its area starts at 0,0. The panel's
        // own rectangle is relative to the frame and is checked against the frame's client area on
        // the next line.
        const wxRect area(Panel().GetClientSize());
        EXPECT_TRUE(wxRect(frame_->GetClientSize()).Contains(Panel().GetRect()));
        for (wxWindow* child : Panel().GetChildren()) {
            // The controls of all pages are children of the same panel; those of the other pages
            // are hidden and may lie anywhere.
            if (!child->IsShown()) continue;
            const wxString name = child->GetLabel();
            EXPECT_TRUE(area.Contains(child->GetRect()))
                << name << " at " << child->GetRect().x << "," << child->GetRect().y << " "
                << child->GetSize().x << "x" << child->GetSize().y;
            // Combines the minimum size set for the control with the size its content asks for, so
            // a control squeezed below its text fails even when it lies inside the panel.
            const wxSize minimum = child->GetEffectiveMinSize();
            EXPECT_GE(child->GetSize().x, minimum.x) << name;
            EXPECT_GE(child->GetSize().y, minimum.y) << name;
        }
    }

    ScopedWorkingDirectory dir_;
    RecordingPrompts prompts_;
    // Takes prompts_ by reference and so is declared after it; given no progress factory, unlike
    // the fixtures that record dialogs.
    TestUi ui_{prompts_};
    MainFrame* frame_ = nullptr;
};

// Layout

struct PageCase {
    const char* name;
    int page;
    // A function, so the account is built while the test runs and not during static
    // initialisation.
    Account (*account)();
};

class PageFitTest : public MainWindowAccessTest, public testing::WithParamInterface<PageCase> {};

TEST_P(PageFitTest, EveryControlFitsTheWindowAtItsDefaultSize) {
    Open();
    GoTo(GetParam().page, GetParam().account());
    EXPECT_EQ(Panel().CurrentPage(), GetParam().page);
    // A sizer leaves hidden controls out of its minimum, so this is what the page now shown needs,
    // not the sum of all pages.
    const wxSize needed = Panel().GetSizer()->GetMinSize();
    EXPECT_GE(frame_->GetClientSize().x, needed.x);
    EXPECT_GE(frame_->GetClientSize().y, needed.y);
    // The frame may grow to hold a page but must not become smaller than the size it was opened
    // with.
    EXPECT_GE(frame_->GetSize().x, kDefaultSize.x);
    EXPECT_GE(frame_->GetSize().y, kDefaultSize.y);
    ExpectNothingClipped();
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PageFitTest,
    testing::Values(PageCase{"Login", LOGIN_PAGE, SampleAccount},
                    PageCase{"VillageSelection", VILLAGE_SELECTION_PAGE, SampleAccount},
                    PageCase{"VillageSelectionLongTexts", VILLAGE_SELECTION_PAGE, LongAccount},
                    PageCase{"BuildOptions", BUILD_OPTIONS_PAGE, SampleAccount},
                    PageCase{"BuildOptionsLongName", BUILD_OPTIONS_PAGE, LongAccount}),
    [](const testing::TestParamInfo<PageCase>& info) { return info.param.name; });

TEST_F(MainWindowAccessTest, EndlessTextsFromTheServerKeepTheWindowOnScreen) {
    Account account = SampleAccount();
    account.allianceName = std::string(3000, 'W');
    // Index 1 is the village GoTo() selects, so this name ends up in the active village text; the
    // alliance name appears after going back. Both pages are therefore measured with a text of
    // 3000 letters.
    account.villages[1].name = std::string(3000, 'V');
    Open();
    GoTo(BUILD_OPTIONS_PAGE, account);
    // A label as wide as its 3000 letters would be many thousands of pixels wide, so a frame under
    // 1000 shows that the text doesn't set the width.
    EXPECT_LT(frame_->GetSize().x, 1000);
    ClickButton(Panel().BuildOptions().BackButton());
    EXPECT_LT(frame_->GetSize().x, 1000);
    ExpectNothingClipped();
}

TEST_F(MainWindowAccessTest, LoginPageKeepsTheDefaultSize) {
    Open();
    EXPECT_EQ(frame_->GetSize(), kDefaultSize);
}

TEST_F(MainWindowAccessTest, VillageColumnsAreAsWideAsTheirTexts) {
    Open();
    ShowVillagesOf(LongAccount());
    VillageList* list = Panel().VillageSelection().Villages();
    // Columns get their widths when the list is laid out on the screen.
    WaitUntil([&] { return list->GetColumn(1)->GetWidth() > 0; });
    for (unsigned column = 0; column < list->GetColumnCount(); ++column) {
        // Starts from the heading, so a column whose cells are all short still has to show its
        // title in full.
        int widest = list->GetTextExtent(list->GetColumn(column)->GetTitle()).x;
        for (int row = 0; row < list->GetItemCount(); ++row)
            widest = std::max(widest, list->GetTextExtent(list->GetTextValue(row, column)).x);
        // Strictly greater: a width equal to the text would leave no room for the cell's margins.
        EXPECT_GT(list->GetColumn(column)->GetWidth(), widest) << "column " << column;
    }
}

TEST_F(MainWindowAccessTest, VillageListGrowsWithTheWindow) {
    Open();
    ShowVillagesOf(LongAccount());
    VillageList* list = Panel().VillageSelection().Villages();
    const wxSize before = list->GetSize();
    frame_->SetClientSize(frame_->GetClientSize() + wxSize(200, 200));
    PumpEvents();
    // Lays the frame out at once, so the new sizes are settled before they are read.
    frame_->Layout();
    EXPECT_GT(list->GetSize().x, before.x);
    EXPECT_GT(list->GetSize().y, before.y);
}

TEST_F(MainWindowAccessTest, LongAccountValuesAreShortenedWithTheWholeTextAtHand) {
    Open();
    ShowVillagesOf(LongAccount());
    wxStaticText* alliance = Panel().VillageSelection().Alliance();
    // GetLabelText() strips mnemonic marks, so a lone "&" would be missing here. The names agree
    // only if the "&" was escaped when the label was set.
    EXPECT_EQ(alliance->GetLabelText(), wxString(LongAccount().allianceName)) << "& is no mnemonic";
    EXPECT_EQ(alliance->GetToolTipText(), wxString(LongAccount().allianceName));
    // The control is narrower than its text, which means that what is drawn is cut short while the
    // label, the tooltip and the accessible name keep the whole name.
    EXPECT_LT(alliance->GetSize().x, alliance->GetTextExtent(alliance->GetLabelText()).x);
    EXPECT_EQ(AccessibleName(alliance), wxString(LongAccount().allianceName));
}

// Keys

// Presses real keys, so it runs alone.
TEST_F(MainWindowAccessTest, RealKeyAltLettersReachTheLoginFields) {
    Open("Username:ada;\nPassword:pw;\n");
    // Simulated keys go to whichever window has the keyboard, as real ones would, so the frame
    // must be in front.
    frame_->Raise();
    PumpEvents();
    // With user name and password filled the focus starts on Log in, and the letters go from field
    // to field, so each key has to move the focus to pass.
    const struct {
        char letter;
        wxTextCtrl* field;
    } cases[] = {{'g', Panel().Login().Server()},
                 {'p', Panel().Login().Password()},
                 {'u', Panel().Login().UserName()}};
    wxUIActionSimulator keys;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.letter);
        keys.Char(c.letter, wxMOD_ALT);
        // The key travels through the window system and arrives some time later; the focus can't
        // be read right after sending it.
        EXPECT_TRUE(WaitUntil([&] { return HoldsWindowFocus(c.field); }));
    }
}

TEST_F(MainWindowAccessTest, EnterInTheUserNameMovesToThePassword) {
    Open("Username:ada;\n");
    wxTextCtrl* userName = Panel().Login().UserName();
    // With just the user name configured the focus starts in the password field. Without this line
    // the check at the end would hold even if Enter did nothing.
    userName->SetFocus();
    wxCommandEvent enter(wxEVT_TEXT_ENTER, userName->GetId());
    enter.SetEventObject(userName);
    userName->ProcessWindowEvent(enter);
    PumpEvents();
    EXPECT_TRUE(HoldsWindowFocus(Panel().Login().Password()));
}

TEST_F(MainWindowAccessTest, EnterInThePasswordPressesLogin) {
    Open("Username:ada;\nPassword:pw;\n");
    // A handler bound later is asked first, and the one below doesn't call Skip(), so the click
    // ends there and never reaches the code that logs in.
    int clicks = 0;
    // Caught at the button, so no login is run.
    Panel().Login().LoginButton()->Bind(wxEVT_BUTTON, [&](wxCommandEvent& event) {
        EXPECT_EQ(event.GetId(), Panel().Login().LoginButton()->GetId());
        ++clicks;
    });
    wxTextCtrl* password = Panel().Login().Password();
    wxCommandEvent enter(wxEVT_TEXT_ENTER, password->GetId());
    enter.SetEventObject(password);
    // Handled before the call returns, so the count can be read without pumping events.
    password->ProcessWindowEvent(enter);
    EXPECT_EQ(clicks, 1);
}

TEST_F(MainWindowAccessTest, CtrlQQuitsFromTheMainWindow) {
    Open();
    // No key is pressed: the event is filled in by hand and looked up in the accelerator table,
    // which answers with the command bound to it.
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = 'Q';
    key.m_controlDown = true;
    ASSERT_NE(frame_->GetAcceleratorTable(), nullptr);
    EXPECT_EQ(frame_->GetAcceleratorTable()->GetCommand(key), wxID_EXIT);
}

TEST_F(MainWindowAccessTest, QuitCommandEndsTheProgram) {
    Open();
    // Sends the command that the Ctrl+Q lookup of the test before yields, so the two tests
    // together cover the path from key to exit.
    EXPECT_TRUE(EndsTheMainLoop([this] {
        wxCommandEvent quit(wxEVT_MENU, wxID_EXIT);
        frame_->GetEventHandler()->ProcessEvent(quit);
    }));
}

TEST_F(MainWindowAccessTest, EveryButtonHasAMnemonicOnItsOwnLetter) {
    Open();
    // Walks through the village selection to the build options. The panel's children include
    // hidden controls and come in the order they were created, so the list below also depends on
    // the order in which the pages are built.
    ShowBuildOptionsFor(SampleAccount(), 0);
    Panel().MoveForward(LOGIN_PAGE);  // every page built
    std::vector<wxString> labels;
    for (wxWindow* child : Panel().GetChildren())
        if (auto* button = dynamic_cast<wxButton*>(child)) labels.push_back(button->GetLabel());
    // The keyring notes' buttons (hidden here) say Cancel, or Move to keyring on the login page.
    EXPECT_EQ(labels, std::vector<wxString>({"&Cancel", "&Log in", "&Cancel", "&Select Village",
                                             "&Log out", "E&xit", "&Resources", "Bu&ildings",
                                             "&Units", "&Back to Village Selection"}));
}

/// The letter after a single "&" of a label, or 0 when it has none.
wxChar MnemonicOf(const wxString& label) {
    // Comparing i + 1 keeps a closing "&" from being read past the end, and works for an empty
    // label, where length() - 1 would wrap around. "E&xit" gives x.
    for (size_t i = 0; i + 1 < label.length(); ++i) {
        if (label[i] != '&') continue;
        // Lower case, because Alt with a letter doesn't tell "&L" from "&l"; two labels differing
        // in case alone would still clash.
        if (label[i + 1] != '&') return wxTolower(label[i + 1]);
        // Skips the second "&" as well, or it would be read as the start of a mnemonic. In "A &&
        // &B" the pair is passed over and the result is b.
        ++i;  // "&&" is a plain "&"
    }
    return 0;
}

TEST_F(MainWindowAccessTest, NoLetterOpensTwoControlsOfAPage) {
    Open();
    ShowBuildOptionsFor(SampleAccount(), 1);
    // The steps run in this order and build on each other: the first stays on the page already
    // open, the second goes back from it, the third logs out from there.
    const struct {
        const char* page;
        std::function<void()> reach;
        size_t mnemonics;
    } steps[] = {
        {"build options", [] {}, 4},
        {"village selection", [&] { ClickButton(Panel().BuildOptions().BackButton()); }, 3},
        // the three fields' labels, Remember password, Log in
        {"login", [&] { ClickButton(Panel().VillageSelection().LogoutButton()); }, 5},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.page);
        step.reach();
        std::map<wxChar, wxString> keys;
        for (wxWindow* child : Panel().GetChildren()) {
            // A hidden control gets 0 and is skipped, so the same letter may be used on two pages,
            // such as L for Log out and for Log in.
            const wxChar key = child->IsShown() ? MnemonicOf(child->GetLabel()) : 0;
            if (!key) continue;
            // emplace() leaves an existing entry alone and reports false, so on a clash keys[key]
            // still holds the first label and the message can name both controls.
            EXPECT_TRUE(keys.emplace(key, child->GetLabel()).second)
                << child->GetLabel() << " and " << keys[key];
        }
        // Catches the opposite mistake: a control that has lost its mnemonic causes no clash but
        // lowers the count.
        EXPECT_EQ(keys.size(), step.mnemonics);
    }
}

// Order, names and focus

struct TabOrderCase {
    const char* name;
    int page;
    std::vector<wxString> order;  ///< accessible names in Tab order
};

class TabOrderTest : public MainWindowAccessTest,
                     public testing::WithParamInterface<TabOrderCase> {};

TEST_P(TabOrderTest, FollowsTheReadingOrder) {
    Open();
    GoTo(GetParam().page, SampleAccount());
    std::vector<wxString> names;
    // The names are compared as one list, so a missing, extra or swapped control fails alike.
    for (wxWindow* control : TabOrder(&Panel())) names.push_back(AccessibleName(control));
    EXPECT_EQ(names, GetParam().order);
}

// Remember password is visible on the login page, as other tests here show, but it isn't among the
// stops expected in the Tab order.
INSTANTIATE_TEST_SUITE_P(
    Pages, TabOrderTest,
    testing::Values(
        TabOrderCase{"Login", LOGIN_PAGE, {"Username", "Password", "Game server", "Log in"}},
        TabOrderCase{"VillageSelection",
                     VILLAGE_SELECTION_PAGE,
                     // Select Village waits for a row, out of the order.
                     {"Villages", "Log out", "Exit"}},
        TabOrderCase{"BuildOptions",
                     BUILD_OPTIONS_PAGE,
                     {"Resources", "Buildings", "Units", "Back to Village Selection"}}),
    [](const testing::TestParamInfo<TabOrderCase>& info) { return info.param.name; });

TEST_F(MainWindowAccessTest, EveryControlHasTheNameAScreenReaderReads) {
    struct Case {
        const char* page;
        wxWindow* control;
        wxString name;
    };
    Open();
    // Passing through all three pages fills each with the sample account. The controls are then
    // asked directly, so those on hidden pages answer too.
    ShowBuildOptionsFor(SampleAccount(), 1);
    const LoginPage& login = Panel().Login();
    const VillageSelectionPage& villages = Panel().VillageSelection();
    const BuildOptionsPage& options = Panel().BuildOptions();
    // The village's name goes through FromUTF8 because its umlaut takes two bytes, which a plain
    // char literal would leave to the current locale to convert.
    const Case cases[] = {
        {"login", login.UserName(), "Username"},
        {"login", login.Password(), "Password"},
        {"login", login.Server(), "Game server"},
        {"login", login.LoginButton(), "Log in"},
        {"village selection", villages.UserName(), "ada"},
        {"village selection", villages.Rank(), "117"},
        {"village selection", villages.Tribe(), "Romans"},
        {"village selection", villages.Alliance(), "Wolves"},
        {"village selection", villages.Villages(), "Villages"},
        {"village selection", villages.SelectVillageButton(), "Select Village"},
        {"village selection", villages.LogoutButton(), "Log out"},
        {"village selection", villages.ExitButton(), "Exit"},
        {"build options", options.ActiveVillage(), wxString::FromUTF8("Active village: Dörfchen")},
        {"build options", options.ResourcesButton(), "Resources"},
        {"build options", options.BuildingsButton(), "Buildings"},
        {"build options", options.UnitsButton(), "Units"},
        {"build options", options.BackButton(), "Back to Village Selection"},
    };
    for (const Case& c : cases) EXPECT_EQ(AccessibleName(c.control), c.name) << c.page;
}

TEST_F(MainWindowAccessTest, FieldsAndTheListAreLabelledByTheTextBeforeThem) {
    Open();
    ShowVillagesOf(SampleAccount());
    // The visible label is a text of its own, "User name: " with colon and space, and differs from
    // the field's accessible name, "Username"; the relation between the two controls is what is
    // checked here.
    EXPECT_EQ(LabelledBy(Panel().Login().UserName()), "User name: ");
    EXPECT_EQ(LabelledBy(Panel().Login().Password()), "Password: ");
    EXPECT_EQ(LabelledBy(Panel().Login().Server()), "Game server: ");
    EXPECT_EQ(LabelledBy(Panel().VillageSelection().Villages()), "Villages:");
}

struct FocusCase {
    const char* name;
    std::string config;
    // A pointer to the page's getter, since the page doesn't exist when the parameters are made;
    // it is called on the test's own login page.
    wxTextCtrl* (LoginPage::*field)() const;  ///< nullptr: the Login button
};

class LoginFocusTest : public MainWindowAccessTest,
                       public testing::WithParamInterface<FocusCase> {};

TEST_P(LoginFocusTest, GoesToTheFirstEmptyFieldOrElseLogin) {
    Open(GetParam().config);
    LoginPage& login = Panel().Login();
    // Both branches are cast to wxWindow* because the conditional operator finds no common type
    // for a text field and a button.
    wxWindow* expected = GetParam().field ? static_cast<wxWindow*>((login.*GetParam().field)())
                                          : static_cast<wxWindow*>(login.LoginButton());
    EXPECT_TRUE(HoldsWindowFocus(expected));
}

INSTANTIATE_TEST_SUITE_P(
    Configs, LoginFocusTest,
    testing::Values(FocusCase{"NothingConfigured", "", &LoginPage::UserName},
                    FocusCase{"OnlyTheUserName", "Username:ada;\n", &LoginPage::Password},
                    FocusCase{"Both", "Username:ada;\nPassword:pw;\n", nullptr}),
    [](const testing::TestParamInfo<FocusCase>& info) { return info.param.name; });

TEST_F(MainWindowAccessTest, PageChangesFocusTheListAndTheFirstButton) {
    Open();
    ShowVillagesOf(SampleAccount());
    VillageList* list = Panel().VillageSelection().Villages();
    EXPECT_TRUE(HoldsWindowFocus(list));
    // Getting the focus must not choose a village: the list has no selected row, and the model
    // agrees with -1.
    EXPECT_EQ(list->GetSelectedRow(), wxNOT_FOUND) << "focus selects nothing by itself";
    EXPECT_EQ(Panel().Model().ListSelection(), -1);

    ChooseRow(list, 2);
    // Set by hand, as no server takes part here to carry out the switch.
    Panel().Model().GetAccount().selectedVillage = 2;
    Panel().MoveForward(BUILD_OPTIONS_PAGE);
    PumpEvents();
    EXPECT_TRUE(HoldsWindowFocus(Panel().BuildOptions().ResourcesButton()));

    ClickButton(Panel().BuildOptions().BackButton());
    EXPECT_TRUE(HoldsWindowFocus(list));
    // The row chosen before leaving is still selected after the way back, so the player can go on
    // from the same village.
    EXPECT_EQ(list->GetSelectedRow(), 2);
}

TEST_F(MainWindowAccessTest, ScreenReadersGetTheVillageRowsAndCells) {
    Open();
    ShowVillagesOf(SampleAccount());
    VillageList* list = Panel().VillageSelection().Villages();
    EXPECT_EQ(AccessibleRowCount(list), 3);
    EXPECT_EQ(AccessibleColumnCount(list), 4);
    // Rows are addressed from 0, while the column "No." counts from 1 for the reader.
    EXPECT_EQ(AccessibleCell(list, 0, 0), "1");
    // The list marks the capital after its name; the active village text on the build options page
    // shows the name without that mark.
    EXPECT_EQ(AccessibleCell(list, 1, 1), wxString::FromUTF8("Dörfchen (capital)"));
    EXPECT_EQ(AccessibleCell(list, 2, 3), "(-20|15)");
    const wxString headings[] = {"No.", "Village Name", "Population", "Coordinates"};
    for (int column = 0; column < 4; ++column)
        EXPECT_EQ(AccessibleColumnHeader(list, column), headings[column]);
}

TEST_F(MainWindowAccessTest, ActiveVillageIsNoControlsLabel) {
    Open();
    ShowBuildOptionsFor(SampleAccount(), 1);
    ClickButton(Panel().BuildOptions().BackButton());
    Panel().MoveForward(BUILD_OPTIONS_PAGE);  // the name is written a second time
    PumpEvents();
    const BuildOptionsPage& options = Panel().BuildOptions();
    // Looks at the relation from both ends: the text labels no control, and below none of the four
    // buttons is labelled by any text.
    EXPECT_TRUE(LabelledControls(options.ActiveVillage()).empty());
    for (wxButton* button : {options.ResourcesButton(), options.BuildingsButton(),
                             options.UnitsButton(), options.BackButton()})
        EXPECT_EQ(LabelledBy(button), "") << AccessibleName(button);
}

TEST_F(MainWindowAccessTest, HiddenPagesAreOutOfTheScreenReadersReach) {
    using Names = std::vector<wxString>;
    const Names login = {"Username", "Password", "Game server", "Remember password", "Log in"};
    // "Username: " with colon and space is the caption on this page, while the login field is
    // called "Username". Names are compared whole, so finding one doesn't count as finding the
    // other.
    const Names villages = {"Username: ", "Villages", "No.", "Hillfort",
                            "Lakeside",   "Log out",  "Exit"};
    const Names options = {wxString::FromUTF8("Active village: Dörfchen"), "Resources", "Buildings",
                           "Units", "Back to Village Selection"};
    const struct {
        const char* page;
        std::function<void()> reach;
        const Names& shown;
        // Pointers, because a vector can't hold references. The lists they point to are locals
        // declared before the steps and outlive them.
        std::vector<const Names*> hidden;
    } steps[] = {
        {"build options", [] {}, options, {&login, &villages}},
        {"village selection",
         [&] { ClickButton(Panel().BuildOptions().BackButton()); },
         villages,
         {&login, &options}},
        {"login",
         [&] { ClickButton(Panel().VillageSelection().LogoutButton()); },
         login,
         {&villages, &options}},
    };
    Open();
    ShowBuildOptionsFor(SampleAccount(), 1);
    for (const auto& step : steps) {
        SCOPED_TRACE(step.page);
        step.reach();
        // Read afresh after each move and searched from the frame down, so it holds what can be
        // reached on the page now open.
        const Names reached = VisibleAccessibleNames(frame_);
        auto reaches = [&](const wxString& name) {
            return std::find(reached.begin(), reached.end(), name) != reached.end();
        };
        for (const wxString& name : step.shown) EXPECT_TRUE(reaches(name)) << name;
        for (const Names* page : step.hidden)
            for (const wxString& name : *page) EXPECT_FALSE(reaches(name)) << name;
    }
}

TEST_F(MainWindowAccessTest, ActivatingARowSelectsThatVillage) {
    Open();
    ShowVillagesOf(SampleAccount());
    // Enter on the cursor row activates it without a selection event first.
    ActivateRow(Panel().VillageSelection().Villages(), 2);
    EXPECT_EQ(Panel().Model().ListSelection(), 2);
}

// Which village

TEST_F(MainWindowAccessTest, BuildOptionsNameTheActiveVillageAndFollowAChange) {
    Open();
    ShowBuildOptionsFor(SampleAccount(), 0);
    EXPECT_EQ(Panel().BuildOptions().ActiveVillage()->GetLabel(), "Active village: Hillfort");
    EXPECT_EQ(frame_->GetTitle(), "Quorvel Bot - Build Options");
    ClickButton(Panel().BuildOptions().BackButton());
    // Changed while the build options page is hidden. The page must read the model again when it
    // is opened, or it would go on naming Hillfort.
    Panel().Model().GetAccount().selectedVillage = 2;
    Panel().MoveForward(BUILD_OPTIONS_PAGE);
    EXPECT_EQ(Panel().BuildOptions().ActiveVillage()->GetLabel(), "Active village: Lakeside");
}

// When the session ends

TEST_F(MainWindowAccessTest, LogOutReturnsToTheLoginWithTheFieldsKept) {
    Open("Username:ada;\nPassword:pw;\n");
    ShowVillagesOf(SampleAccount());
    ChooseRow(Panel().VillageSelection().Villages(), 1);
    ClickButton(Panel().VillageSelection().LogoutButton());
    // The player asked to log out, so nothing needs explaining; a session that ends by itself
    // shows a box, as SessionEndTest checks.
    EXPECT_TRUE(prompts_.messages.empty());
    EXPECT_EQ(Panel().CurrentPage(), LOGIN_PAGE);
    EXPECT_EQ(frame_->GetTitle(), "Quorvel Bot - Login");
    // With the history empty and the cookie gone, no step leads back to pages of the ended
    // session.
    EXPECT_TRUE(Panel().PageHistory().empty());
    EXPECT_TRUE(Panel().Model().SessionCookie().empty());
    EXPECT_EQ(Panel().Model().ListSelection(), -1);
    EXPECT_EQ(Panel().Login().UserName()->GetValue(), "ada");
    EXPECT_EQ(Panel().Login().Password()->GetValue(), "pw");
    EXPECT_TRUE(Panel().Login().LoginButton()->IsShown());
    EXPECT_FALSE(Panel().VillageSelection().Villages()->IsShown());
    // Both fields are still filled, so the rule for the first focus leads to the button, as it
    // does when the window opens.
    EXPECT_TRUE(HoldsWindowFocus(Panel().Login().LoginButton()));
}

class SessionEndTest : public MainWindowAccessTest, public testing::WithParamInterface<int> {};

// Runs from each of the three pages. Even when the login page is already open, the box must appear
// and the state must be cleared.
TEST_P(SessionEndTest, SaysSoAndReturnsToTheLogin) {
    Open("Username:ada;\nPassword:pw;\n");
    GoTo(GetParam(), SampleAccount());
    Panel().EndSession(true);
    PumpEvents();
    // Asserted first, because the lines below read index 0.
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].message, "Your game session has ended. Please log in again.");
    EXPECT_EQ(prompts_.messages[0].caption, "Quorvel Bot - Session Ended");
    EXPECT_EQ(prompts_.messages[0].style, wxOK | wxICON_ERROR | wxSTAY_ON_TOP);
    EXPECT_EQ(Panel().CurrentPage(), LOGIN_PAGE);
    EXPECT_EQ(frame_->GetTitle(), "Quorvel Bot - Login");
    EXPECT_TRUE(Panel().PageHistory().empty());
    EXPECT_TRUE(Panel().Model().SessionCookie().empty());
    EXPECT_TRUE(Panel().Model().GetAccount().villages.empty());
    EXPECT_EQ(Panel().Login().UserName()->GetValue(), "ada");
    EXPECT_EQ(Panel().Login().Password()->GetValue(), "pw");
    int shown = 0;
    // Counts the shown children instead of looking for known ones, so a control left over from any
    // other page raises the sum above 9.
    for (wxWindow* child : Panel().GetChildren()) shown += child->IsShown() ? 1 : 0;
    EXPECT_EQ(shown, 9) << "the login page's three labels, three fields, the Remember password "
                           "box, the note that no keyring runs and the button";
    EXPECT_TRUE(Panel().Login().LoginButton()->IsShown());
    EXPECT_TRUE(HoldsWindowFocus(Panel().Login().LoginButton())) << "both fields are filled";
}

std::string PageName(const testing::TestParamInfo<int>& info) {
    // Indexed by the page number, so the names must stand in the order of the page constants, with
    // the login page as 0. The result becomes part of the test's name, which allows no spaces.
    const char* names[] = {"Login", "VillageSelection", "BuildOptions"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Pages, SessionEndTest,
                         testing::Values(LOGIN_PAGE, VILLAGE_SELECTION_PAGE, BUILD_OPTIONS_PAGE),
                         PageName);

TEST_F(MainWindowAccessTest, NextLoginShowsTheNewAccountOnly) {
    Open();
    ShowVillagesOf(LongAccount());
    // Row 4 exists in the long account with its eight villages but not in the next one with its
    // single village, so a selection carried over would point past the end of the list.
    ChooseRow(Panel().VillageSelection().Villages(), 4);
    ClickButton(Panel().VillageSelection().LogoutButton());

    // Alliance and tribe stay unset on purpose: the page has to blank the long alliance name and
    // its tooltip, not just overwrite the values it is given.
    Account other;
    other.userName = "bob";
    other.rank = "9";
    Village village;
    village.name = "Bobsville";
    other.villages.push_back(village);
    ShowVillagesOf(other);

    const VillageSelectionPage& page = Panel().VillageSelection();
    EXPECT_EQ(page.UserName()->GetLabel(), "bob");
    EXPECT_EQ(page.Rank()->GetLabel(), "9");
    EXPECT_EQ(page.Alliance()->GetLabel(), "");
    EXPECT_EQ(page.Alliance()->GetToolTipText(), "");
    ASSERT_EQ(page.Villages()->GetItemCount(), 1);
    EXPECT_EQ(page.Villages()->GetTextValue(0, 1), "Bobsville");
    EXPECT_EQ(page.Villages()->GetSelectedRow(), wxNOT_FOUND);
    EXPECT_EQ(Panel().Model().ListSelection(), -1);
    // One entry, the login just left: the trail of the first account's session is gone, and going
    // back can't lead into it.
    EXPECT_EQ(Panel().PageHistory(), std::deque<int>({LOGIN_PAGE}));
}

}  // namespace
