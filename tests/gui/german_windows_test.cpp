// The windows under a German desktop (LANG=de_DE.UTF-8): ctest runs these alone
// with gui_tests --translate, which installs the build's catalogs as the program
// does at start. Every label they check must be one of po/de.po's translations,
// so a text that was never marked, or never translated, shows up here in English.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dataview.h>
#include <wx/dcmemory.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "app/main_frame.h"
#include "gui/catalog_texts.h"
#include "gui/gui_test_support.h"
#include "gui/widget_inspection.h"
#include "session/config_reader.h"
#include "session/flow_result.h"
#include "session/session_model.h"
#include "session/watch_events.h"
#include "support/game_world_process.h"
#include "support/notification_bus.h"
#include "ui/accessibility.h"
#include "ui/main/failure_messages.h"
#include "ui/main/main_panel.h"
#include "ui/main/village_list.h"
#include "ui/section/build_queue_panel.h"
#include "ui/section/field_details_read.h"
#include "ui/section/overview_page.h"
#include "ui/section/section_panel.h"
#include "ui/section/section_window.h"
#include "ui/section/stocks_chart.h"
#include "ui/section/stocks_panel.h"
#include "ui/section/upgrades_panel.h"
#include "ui/section/villages_panel.h"
#include "ui/watch/desktop_notice.h"

namespace {

/// The words of a text with one space between them: a label wraps its text at spaces.
std::string Words(const std::string& text) {
    // A space or line break is dropped when the result is empty or already ends in a space, so at
    // most one is left over at the end, which pop_back removes. " Dorf \n Nr. " becomes "Dorf
    // Nr.".
    std::string words;
    for (char c : text) {
        const bool space = c == ' ' || c == '\n';
        if (space && (words.empty() || words.back() == ' ')) continue;
        words += space ? ' ' : c;
    }
    if (!words.empty() && words.back() == ' ') words.pop_back();
    return words;
}

/// The labels of the shown static texts, buttons and check boxes in the window.
void CollectLabels(wxWindow* window, std::vector<wxString>& labels) {
    // A hidden child takes its whole subtree with it, so pages that are not up add nothing. The
    // window passed in is neither tested for being shown nor collected itself. Labels come parent
    // before child, in the order of GetChildren, which tests that compare whole vectors rely on.
    for (wxWindow* child : window->GetChildren()) {
        if (!child->IsShown()) continue;
        if (wxDynamicCast(child, wxStaticText) || wxDynamicCast(child, wxButton) ||
            wxDynamicCast(child, wxCheckBox))
            labels.push_back(child->GetLabel());
        CollectLabels(child, labels);
    }
}

/// The headings of the list's columns, in order.
std::vector<wxString> Headings(wxDataViewListCtrl* list) {
    std::vector<wxString> headings;
    // Reads the headings from the columns themselves, so the vector also fixes their number and
    // order when a test compares it.
    for (unsigned column = 0; column < list->GetColumnCount(); ++column)
        headings.push_back(list->GetColumn(column)->GetTitle());
    return headings;
}

/// The keys the labels mark with "&", in lower case.
std::vector<char> AcceleratorKeys(const std::vector<wxString>& labels) {
    // Only the first "&" of a label counts: "A&bmelden" gives 'b', and a label without one gives
    // nothing, so the result can be shorter than the input.
    std::vector<char> keys;
    for (const wxString& label : labels) {
        const std::string text = label.utf8_string();
        const size_t amp = text.find('&');
        // An "&" at the very end marks no key. The cast to unsigned char is needed because tolower
        // is undefined for negative values, which bytes of UTF-8 letters can be. The key is one
        // byte, so a marked umlaut would yield only its first byte.
        if (amp != std::string::npos && amp + 1 < text.size())
            keys.push_back(
                static_cast<char>(std::tolower(static_cast<unsigned char>(text[amp + 1]))));
    }
    return keys;
}

// Loads the catalog's German texts once per test and offers helpers that open the windows step by
// step: OpenMainWindow, then OpenVillageSelection on top of it, then ResourcesPage on top of that.
// A test calls the deepest one it needs, and the helpers leave the main window in frame_. Labels
// are then collected and looked up in german_ through ExpectGerman.
class GermanWindows : public testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp keeps the test body from running, but TearDown still runs and must
        // cope with no window having been opened.
        if (!TranslatedRun()) GTEST_SKIP() << "runs with gui_tests --translate under German";
        // Stored in the form Words gives, because ExpectGerman brings the shown text into the same
        // form before the lookup.
        for (const std::string& text : CatalogTranslations(QUORVEL_SOURCE_DIR "/po/de.po"))
            german_.insert(Words(text));
        // With an empty set every lookup would fail and point at the labels instead of the file,
        // so a fatal failure here stops the test first.
        ASSERT_FALSE(german_.empty()) << "po/de.po cannot be read";
    }
    // Runs before the fixture's members are destroyed, so the windows are gone before the ui_
    // context they were given.
    void TearDown() override { DestroyAllTopLevelWindows(); }

    MainPanel& OpenMainWindow() {
        // The configuration is read here, so a test that prepares the working folder has to do it
        // before this call, as ResourcesWindowIsGerman does for its automatic login.
        frame_ = new MainFrame(ui_.Context(), "Quorvel Bot", wxDefaultPosition, wxSize(320, 320),
                               ReadConfig());
        frame_->Show();
        PumpEvents();
        return *frame_->Panel();
    }

    /// Logged in to the sample account, on the village selection page.
    MainPanel& OpenVillageSelection() {
        MainPanel& panel = OpenMainWindow();
        // Puts the account into the model directly instead of filling in the login page. The move
        // to the next page follows, since that page lists the account's villages.
        LogIn(panel.Model(), SampleAccount());
        panel.MoveForward(VILLAGE_SELECTION_PAGE);
        PumpEvents();
        return panel;
    }

    /// A page of the Resources section window of the sample account's first
    /// village, shown; nullptr when the section has no such page.
    template <typename Page>
    Page* ResourcesPage(Page* (SectionPanel::*which)() const) {
        // The argument is a pointer to a SectionPanel getter, from which Page is deduced:
        // &SectionPanel::QueuePage makes this return a BuildQueuePanel. Callers check the result
        // for nullptr before using it.
        MainPanel& main = OpenVillageSelection();
        auto* section =
            new SectionWindow(ui_.Context(), frame_, "Quorvel Bot - Ressourcen", Section::Resources,
                              main.Model(), wxDefaultPosition, wxSize(840, 520));
        section->Show();
        Page* page = (section->Panel()->*which)();
        wxNotebook* notebook = section->Panel()->Notebook();
        // ChangeSelection brings the page to the front without sending the notebook's page change
        // events. A null page is left alone, since FindPage would have no index for it.
        if (page) notebook->ChangeSelection(static_cast<size_t>(notebook->FindPage(page)));
        PumpEvents();
        return page;
    }

    /// The labels of the window that are not the account's own values.
    std::vector<wxString> OurLabels() {
        // Only labels that equal a value as a whole are dropped. One that has a value inside a
        // sentence, such as the active village's line, stays in and has to be filtered by the
        // test.
        const Account account = SampleAccount();
        const std::set<wxString> values = {account.userName, account.rank, account.tribe,
                                           account.allianceName};
        std::vector<wxString> labels;
        CollectLabels(frame_, labels);
        std::vector<wxString> ours;
        for (const wxString& label : labels)
            if (!label.empty() && values.count(label) == 0) ours.push_back(label);
        return ours;
    }

    /// Each text must be a German translation from the catalog, however it wraps.
    void ExpectGerman(const std::vector<wxString>& texts) {
        // Each text gets its own EXPECT, so one run names all the untranslated ones. The "&" marks
        // are not removed, so a label has to match its translation including the marked key; only
        // spaces and line breaks are evened out.
        for (const wxString& text : texts)
            EXPECT_EQ(german_.count(Words(text.utf8_string())), 1u)
                << "\"" << text << "\" is not one of po/de.po's translations";
    }

    // Members are built in this order: prompts_ and progress_ must stand before ui_, which is
    // given both, and are destroyed after it.
    ScopedWorkingDirectory dir_;
    RecordingPrompts prompts_;
    RecordingProgressFactory progress_;
    TestUi ui_{prompts_, progress_};
    /// The catalog's translations, as Words gives them.
    std::set<std::string> german_;
    // Not deleted by the fixture: wx owns the frame, and DestroyAllTopLevelWindows ends it.
    MainFrame* frame_ = nullptr;
};

TEST_F(GermanWindows, LoginPageHasNoEnglishLabelLeft) {
    MainPanel& panel = OpenMainWindow();
    EXPECT_EQ(frame_->GetTitle(), "Quorvel Bot - Anmeldung");
    // The visible label ends in a colon and a space, while the accessible name has neither.
    EXPECT_EQ(LabelledBy(panel.Login().UserName()), "Benutzername: ");
    EXPECT_EQ(AccessibleName(panel.Login().UserName()), "Benutzername");
    EXPECT_EQ(panel.Login().LoginButton()->GetLabel(), "&Anmelden");
    EXPECT_EQ(panel.Login().RememberPassword()->GetLabel(), "Passwort &merken");
    std::vector<wxString> labels;
    CollectLabels(frame_, labels);
    // A lower bound keeps the check from passing on an empty or nearly empty list, for which
    // ExpectGerman would have nothing to fail on.
    EXPECT_GE(labels.size(), 5u);
    ExpectGerman(labels);
    ExpectGerman({frame_->GetTitle()});
}

TEST_F(GermanWindows, LoginBoxIsGerman) {
    MainPanel& panel = OpenMainWindow();
    // The name is emptied first so that the click ends in the box that asks for it.
    panel.Login().UserName()->SetValue("");
    ClickButton(panel.Login().LoginButton());
    // Fatal, because the next lines index the first message.
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].message, "Bitte geben Sie Ihren Benutzernamen ein.");
    EXPECT_EQ(prompts_.messages[0].caption, "Quorvel Bot - Anmeldefehler");
    // The literals above fix the wording on screen; this lookup also proves that both texts come
    // from the catalog.
    ExpectGerman({prompts_.messages[0].message, prompts_.messages[0].caption});
}

TEST_F(GermanWindows, VillageSelectionPageIsGerman) {
    MainPanel& panel = OpenVillageSelection();
    EXPECT_EQ(frame_->GetTitle(), "Quorvel Bot - Dorfauswahl");
    EXPECT_EQ(panel.VillageSelection().SelectVillageButton()->GetLabel(),
              wxString::FromUTF8("&Dorf auswählen"));
    EXPECT_EQ(panel.VillageSelection().LogoutButton()->GetLabel(), "A&bmelden");
    // OurLabels leaves out the account's user name, rank, tribe and alliance name, which are data
    // and have no translation.
    const std::vector<wxString> labels = OurLabels();
    EXPECT_GE(labels.size(), 8u);
    ExpectGerman(labels);
    VillageList* list = panel.VillageSelection().Villages();
    std::vector<wxString> headings;
    for (unsigned column = 0; column < list->GetColumnCount(); ++column)
        headings.push_back(list->GetColumn(column)->GetTitle());
    EXPECT_EQ(headings, (std::vector<wxString>{"Nr.", "Dorfname", "Einwohner", "Koordinaten"}));
    EXPECT_EQ(AccessibleName(list), wxString::FromUTF8("Dörfer"));
    // Rows and columns count from 0, so this is the second village's name. The name and the
    // translated addition share one cell, which is why the cell is compared whole and not looked
    // up.
    EXPECT_EQ(list->GetTextValue(1, 1), wxString::FromUTF8("Dörfchen (Hauptdorf)"));
}

TEST_F(GermanWindows, BuildOptionsPageIsGerman) {
    MainPanel& panel = OpenVillageSelection();
    panel.MoveForward(BUILD_OPTIONS_PAGE);
    PumpEvents();
    EXPECT_EQ(frame_->GetTitle(), "Quorvel Bot - Bauoptionen");
    // GetLabelText leaves out "&" marks. The line ends in the village's name, so it is no catalog
    // entry as it stands.
    EXPECT_EQ(panel.BuildOptions().ActiveVillage()->GetLabelText(), "Aktives Dorf: Hillfort");
    const BuildOptionsPage& page = panel.BuildOptions();
    EXPECT_EQ(page.BackButton()->GetLabel(), wxString::FromUTF8("&Zurück zur Dorfauswahl"));
    std::vector<wxString> labels;
    // Takes out the line with the village's name, compared here through GetLabel because that is
    // what CollectLabels stores. The four labels left must all be in the catalog.
    for (const wxString& label : OurLabels())
        if (label != page.ActiveVillage()->GetLabel()) labels.push_back(label);
    EXPECT_EQ(labels.size(), 4u);
    ExpectGerman(labels);
}

TEST_F(GermanWindows, MessageBoxesAreGerman) {
    MainPanel& panel = OpenVillageSelection();
    // Row -1 leaves no village chosen, so the button brings up the box that asks for one.
    ChooseRow(panel.VillageSelection().Villages(), -1);
    PumpEvents();
    ClickButton(panel.VillageSelection().SelectVillageButton());
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].message,
              wxString::FromUTF8("Bitte wählen Sie ein Dorf aus der Liste."));
    EXPECT_EQ(prompts_.messages[0].caption, "Quorvel Bot - Dorf");
    ExpectGerman({prompts_.messages[0].message, prompts_.messages[0].caption});
    // Fatal for the sake of the index and of back() in the next line, which looks at the last
    // message the progress window was given.
    ASSERT_EQ(progress_.opened.size(), 1u);
    ExpectGerman({progress_.opened[0].title, progress_.opened[0].messages.back()});

    // A box with a value in it, which comes from below the windows in German too.
    ShowFlowFailure(prompts_, {FailureKind::Connection, "Keine Verbindung zu game.example:80: …"},
                    false);
    // The first box is still recorded, so the new one is number two.
    ASSERT_EQ(prompts_.messages.size(), 2u);
    EXPECT_EQ(prompts_.messages[1].caption, "Quorvel Bot - Verbindungsfehler");
    // The message joins fixed sentences around the connection detail, so it is matched at its
    // start and its end instead of being looked up whole.
    EXPECT_TRUE(prompts_.messages[1].message.StartsWith(
        wxString::FromUTF8("Der Spielserver war nicht erreichbar.\n\nKeine Verbindung zu ")));
    EXPECT_TRUE(prompts_.messages[1].message.EndsWith("und versuchen Sie es dann erneut."));
}

// Finds the window that a button click opened, for which the test has no pointer. A window already
// destroyed can stay in wxTopLevelWindows until wx deletes it, hence the test for IsBeingDeleted.
// Returns nullptr when none is open.
SectionWindow* OpenSectionWindow() {
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* frame = dynamic_cast<SectionWindow*>(window))
            if (!frame->IsBeingDeleted()) return frame;
    return nullptr;
}

// The Resources window against the local world, its build pages held so that
// the line that counts them stays up.
TEST_F(GermanWindows, ResourcesWindowIsGerman) {
    GameWorldProcess world(GameWorldFile("small.json"), {"--frozen"});
    // Must come before OpenMainWindow, which reads the configuration. The automatic login then
    // leads straight to the village selection, as the next check shows.
    PrepareAutoLoginFolder(world.port());
    MainPanel& panel = OpenMainWindow();
    ASSERT_EQ(panel.CurrentPage(), VILLAGE_SELECTION_PAGE);
    ChooseRow(panel.VillageSelection().Villages(), 0);
    PumpEvents();
    ClickButton(panel.VillageSelection().SelectVillageButton());
    ASSERT_EQ(panel.CurrentPage(), BUILD_OPTIONS_PAGE);
    // The hold has to be in place before the click that opens the window, or pages could arrive
    // and the count would no longer stand at 0.
    ASSERT_TRUE(world.HoldBuildPages());
    ClickButton(panel.BuildOptions().ResourcesButton());
    SectionWindow* section = OpenSectionWindow();
    ASSERT_NE(section, nullptr);
    SectionPanel* shown = section->Panel();

    EXPECT_EQ(section->GetTitle(), "Quorvel Bot - Ressourcen");
    std::vector<wxString> pages;
    for (size_t page = 0; page < shown->Notebook()->GetPageCount(); ++page)
        pages.push_back(shown->Notebook()->GetPageText(page));
    EXPECT_EQ(pages, (std::vector<wxString>{wxString::FromUTF8("Ressourcenübersicht"),
                                            "Bauschleife der Ressourcen", "Ausbauten", "Lager",
                                            wxString::FromUTF8("Dörfer")}));
    // Only the heading line is compared; the rows below it carry the game's own values.
    EXPECT_TRUE(shown->Overview()->OverviewText()->GetValue().StartsWith(
        "Ressourcenfeld : Stufe : Produktion / Stunde\n"));
    EXPECT_EQ(shown->NotifyBox()->GetLabel(), "Be&nachrichtigen");
    EXPECT_EQ(shown->BackButton()->GetLabel(), wxString::FromUTF8("&Zurück zu den Bauoptionen"));
    EXPECT_EQ(shown->ExitButton()->GetLabel(), "B&eenden");
    // A time follows these words, so only the start is fixed.
    EXPECT_TRUE(shown->LastReadText()->GetLabel().StartsWith("Zuletzt gelesen um "));

    VillagesPanel* villages = shown->VillagesPage();
    EXPECT_EQ(villages->VillageList()->GetColumn(0)->GetTitle(), "Dorf");
    // The line can take either of two forms, so both beginnings are accepted and the text is
    // printed when neither fits.
    const wxString next = villages->NextText()->GetLabel();
    EXPECT_TRUE(next.StartsWith(wxString::FromUTF8("Als Nächstes: ")) || next.StartsWith("Jetzt: "))
        << next;

    FieldDetailsRead* read = shown->DetailsRead();
    // Fatal, because the line and the cancel button checked next belong to a read still going on.
    ASSERT_TRUE(read->Reading());
    EXPECT_EQ(read->Line()->GetLabel(), "Bauseiten werden gelesen: 0 von 18");
    EXPECT_EQ(read->CancelButton()->GetLabel(), "Abbrechen");
    // Only texts without a value inside can be looked up; the line with the count is compared
    // literally above.
    ExpectGerman({shown->NotifyBox()->GetLabel(), shown->BackButton()->GetLabel(),
                  shown->ExitButton()->GetLabel(), read->CancelButton()->GetLabel()});

    // Ended early: the missing costs in one German sentence, with the reason inside.
    ClickButton(read->CancelButton());
    // The read ends some time after the click, so the test waits for it before it reads the line's
    // final text.
    ASSERT_TRUE(WaitUntil([&] { return !read->Reading(); }));
    const wxString missing = read->Line()->GetLabel();
    // What is missing stands between the two ends and is left open. The escapes are the German low
    // opening and high closing quotation marks.
    EXPECT_TRUE(missing.StartsWith(wxString::FromUTF8("Es fehlen die Kosten für "))) << missing;
    EXPECT_TRUE(missing.EndsWith(wxString::FromUTF8(
        " (der Vorgang wurde abgebrochen). \u201EErneut lesen\u201C liest sie.")))
        << missing;
    EXPECT_EQ(read->ReadAgainButton()->GetLabel(), "Erneut lesen");
    // Lets the held pages go again once the line has been checked.
    ASSERT_TRUE(world.ReleaseBuildPages());
}

// The watch's notice as the desktop gets it: built below the windows, named for its
// village, with its "Open" action.
TEST_F(GermanWindows, ADesktopNoticeIsGerman) {
    // The bus is started before anything is sent, so the notice reaches this server and is
    // recorded with its actions.
    NotificationBus bus(NoticeServer::RecordingWithActions);
    KeepRunningWhenTheSessionBusCloses();
    MainPanel& panel = OpenVillageSelection();
    Village village = SampleAccount().villages[0];
    // Changes a copy of the first village. With 785 of 800 in store and 60 more per hour, 15 units
    // are left, and 15 / 60 of an hour is 15 minutes.
    village.stocks[0] = {"Wood", "60", "785", "800"};
    WatchEvents events(village.name);
    // The time passed in is 600 minutes after midnight, 10:00; 15 minutes later is 615, the 10:15
    // the body names.
    const std::vector<WatchNotice> notices = events.Check(village, std::nullopt, 600);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].summary, "Wood ist fast voll");
    EXPECT_EQ(notices[0].body, "Das Lager für Wood in Hillfort ist in 15 Min. voll (um 10:15).");
    DesktopNotifier notifier(panel.Model(), ui_.Context().sectionWindows, {});
    notifier.Tell(notices[0], 0);
    // The notice travels over the bus, so the test waits until it has arrived before it reads the
    // record.
    ASSERT_TRUE(bus.WaitForCount(1));
    // A tab parts the summary from the body. The village's name in front of the summary is not in
    // notices[0]; it is added on the way out.
    EXPECT_EQ(bus.Received(),
              std::vector<std::string>{"Hillfort: Wood ist fast voll\tDas Lager für Wood in "
                                       "Hillfort ist in 15 Min. voll (um 10:15)."});
    ASSERT_EQ(bus.Actions().size(), 1u);
    // Keeps the tab and the label after it and leaves open what stands before. An entry without a
    // tab would make substr throw.
    EXPECT_EQ(bus.Actions()[0].substr(bus.Actions()[0].find('\t')), "\tÖffnen");
}

}  // namespace

// The queue editor page: its labels, buttons, headings and tool tips, and the
// file selector, question and box its buttons bring up.
TEST_F(GermanWindows, QueueEditorPageIsGerman) {
    BuildQueuePanel* page = ResourcesPage(&SectionPanel::QueuePage);
    ASSERT_NE(page, nullptr);
    std::vector<wxString> labels;
    CollectLabels(page, labels);
    // An exact count, so a control added to the page has to be considered here and in the count of
    // keys below.
    EXPECT_EQ(labels.size(), 13u);  // six texts, seven buttons
    ExpectGerman(labels);
    EXPECT_EQ(page->AddButton()->GetLabel(), wxString::FromUTF8("&Hinzufügen"));
    EXPECT_EQ(page->SetActiveButton()->GetLabel(), "Diese Bauschleife a&ktivieren");
    EXPECT_EQ(page->SaveButton()->GetLabel(), wxString::FromUTF8("Bauschleife &speichern…"));
    EXPECT_EQ(LabelledBy(page->TypeChoice()), "Ressourcentyp: ");
    EXPECT_EQ(page->ActiveLine()->GetLabel(), "Aktiv: Es wurde noch keine Bauschleife aktiviert.");
    EXPECT_EQ(Headings(page->QueueList()),
              (std::vector<wxString>{"Nr.", "Anzahl", "Ressourcentyp", "Stufe", "Felder", "Kosten",
                                     "Dauer"}));
    ExpectGerman(Headings(page->QueueList()));
    EXPECT_EQ(AccessibleName(page->QueueList()), "Bauschleife");
    for (wxWindow* button :
         {page->AddButton(), page->RemoveButton(), page->MoveUpButton(), page->MoveDownButton()})
        ExpectGerman({button->GetToolTipText()});
    // Every key is marked once on the page: the choices' labels and the buttons.
    std::vector<char> keys = AcceleratorKeys(labels);
    // Ten of the thirteen labels mark a key, so three have none.
    EXPECT_EQ(keys.size(), 10u);
    // adjacent_find compares neighbours only, so equal keys have to be sorted next to each other
    // first.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end())
        << "a key is marked twice: " << std::string(keys.begin(), keys.end());

    // The queue is still empty at this point, so activating it is refused with a box. The page's
    // status box has to repeat the same sentence.
    ClickButton(page->SetActiveButton());
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].message,
              wxString::FromUTF8("Die Bauschleife ist leer; die aktive Bauschleife wurde nicht "
                                 "geändert."));
    EXPECT_EQ(prompts_.messages[0].caption, "Quorvel Bot - Bauschleife");
    EXPECT_EQ(page->StatusBox()->GetValue(), prompts_.messages[0].message);

    // The item gives the queue a change that is not saved, which the question before loading
    // depends on further down.
    page->AddQueueItem("2", "7", "Woodcutter");
    // Column 4, counted from 0, is "Felder". The field number after the word is left open.
    EXPECT_TRUE(page->QueueList()->GetTextValue(0, 4).StartsWith("Feld "));
    ClickButton(page->SaveButton());  // the file selector is cancelled
    ASSERT_EQ(prompts_.files.size(), 1u);
    EXPECT_EQ(prompts_.files[0].message, "Bauschleife speichern");
    // The wildcard alternates descriptions and patterns, parted by "|"; only the descriptions are
    // translated.
    EXPECT_EQ(prompts_.files[0].wildcard,
              "Bauschleifendateien (*.queue)|*.queue|Alle Dateien (*)|*");
    // The cancelled save left the change in place, so loading asks about it first.
    ClickButton(page->LoadButton());  // the question is cancelled
    ASSERT_EQ(prompts_.questions.size(), 1u);
    const Question& question = prompts_.questions[0];
    EXPECT_EQ(question.message,
              wxString::FromUTF8("Änderungen an der Bauschleife vor dem Laden speichern?"));
    EXPECT_EQ(question.caption, "Quorvel Bot - Bauschleife");
    EXPECT_EQ(question.alternative, "&Ohne Speichern laden");
    ExpectGerman({question.affirmative, question.alternative});
}

// The chart draws its title, legend, time axis and the note of the empty past
// in German; the game's own names of the stocks stay as the game gave them.
TEST_F(GermanWindows, StocksPageIsGerman) {
    StocksPanel* page = ResourcesPage(&SectionPanel::StocksPage);
    ASSERT_NE(page, nullptr);
    std::vector<wxString> labels;
    CollectLabels(page, labels);
    // Compared whole, so any further label on the page fails the test as well.
    EXPECT_EQ(labels, (std::vector<wxString>{"Lager:", "Am Fadenkreuz:"}));
    EXPECT_TRUE(AccessibleName(page->Chart())
                    .StartsWith(wxString::FromUTF8("Lager der letzten und der nächsten 24 Stunden; "
                                                   "die Pfeiltasten bewegen das Fadenkreuz. ")));

    // Drawing into a bitmap of a fixed size makes the result independent of the window's size and
    // of when it is painted.
    wxBitmap bitmap(800, 400);
    {
        // The block ends the device context, and with it its hold on the bitmap, before the texts
        // are checked.
        wxMemoryDC dc(bitmap);
        page->Chart()->Draw(dc, bitmap.GetSize());
    }
    const std::vector<wxString>& drawn = page->Chart()->DrawnTexts();
    // The text has to be drawn exactly once: a missing one fails, and so does one drawn twice.
    const auto has = [&](const char* text) {
        return std::count(drawn.begin(), drawn.end(), wxString::FromUTF8(text)) == 1;
    };
    EXPECT_TRUE(has("Lager: die letzten 24 Std. und die nächsten 24 Std."));
    // The note of the empty past is drawn as two lines, so each is a text of its own. The four
    // stocks share one capacity and therefore one label, "Wood, Clay, Iron, Wheat: 800".
    for (const char* text :
         {"gelesen", "Prognose", "Kapazität", "-24 Std.", "jetzt", "+24 Std.",
          "Noch keine Werte gelesen: Das Diagramm", "füllt sich mit jedem Lesen der Lager",
          "Wood, Clay, Iron, Wheat: 800"})
        EXPECT_TRUE(has(text)) << text;
    // Wood fills within the day and Wheat empties, named as the game names them.
    const auto starts = [&](const char* start) {
        // Compares beginnings only, because a time follows.
        return std::any_of(drawn.begin(), drawn.end(),
                           [&](const wxString& text) { return text.StartsWith(start); });
    };
    EXPECT_TRUE(starts("Wood voll um "));
    EXPECT_TRUE(starts("Wheat leer um "));
    // Find looks for parts of a text and minds the case. The spaces keep German words out: "No "
    // does not match "Noch", and " h" is meant for the hour sign after a number.
    for (const wxString& text : drawn)
        for (const char* english : {"now", "read", "forecast", "capacity", " h", " at ", "No "})
            EXPECT_EQ(text.Find(english), wxNOT_FOUND) << text;
}

TEST_F(GermanWindows, UpgradesPageIsGerman) {
    UpgradesPanel* page = ResourcesPage(&SectionPanel::UpgradesPage);
    ASSERT_NE(page, nullptr);
    std::vector<wxString> labels;
    CollectLabels(page, labels);
    // The page has this one label, so the whole vector is compared.
    EXPECT_EQ(labels, std::vector<wxString>{wxString::FromUTF8("Nächster Ausbau jedes Feldes:")});
    // The stocks are named in German here, unlike on the stocks page, which shows the game's
    // names. All eight headings can therefore be looked up in the catalog below.
    EXPECT_EQ(Headings(page->UpgradeList()),
              (std::vector<wxString>{"Feld", "Stufe", "Holz", "Lehm", "Eisen", "Getreide", "Dauer",
                                     "Bezahlbar"}));
    ExpectGerman(Headings(page->UpgradeList()));
    EXPECT_EQ(AccessibleName(page->UpgradeList()), wxString::FromUTF8("Nächste Ausbauten"));
    // The game's name for the field stays as it is, and only "Feld" is the program's own word.
    EXPECT_EQ(page->UpgradeList()->GetTextValue(0, 0), "Woodcutter (Feld 1)");
}
