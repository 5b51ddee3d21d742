/*
 * Fills a section window with a village header, a line of stocks, a notebook of pages and two
 * buttons, and keeps the figures moving. The panel works on its own copy of the account: once a
 * minute the timer advances the selected village in that copy, then the stock line and the
 * forecasts are rewritten from it. Going back closes the frame, which may refuse, while exiting
 * ends the whole process once the open section windows agree.
 */
#include "ui/section/tab_panel.h"

#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <cstdlib>

#include "game/time_of_day.h"
#include "ui/display_text.h"
#include "ui/section/build_queue_panel.h"
#include "ui/section/information_panel.h"
#include "ui/section/section_fonts.h"
#include "ui/section/section_ids.h"
#include "ui/section/selected_village.h"
#include "ui/section/tab_frame.h"
#include "ui/section/upgrades_panel.h"

// clang-format off
wxBEGIN_EVENT_TABLE(TabPanel, wxPanel)
    EVT_BUTTON(ID_BACK_TO_SELECTION_BUTTON, TabPanel::OnBackToSelectionMenu)
    EVT_BUTTON(ID_SECTION_EXIT_BUTTON, TabPanel::OnExitButton)
    EVT_TIMER(ID_TICKER, TabPanel::OnTimer)
wxEND_EVENT_TABLE()
// clang-format on

namespace {
// One minute, matching the single AdvanceOneMinute call in OnTimer. Changing only this value would
// make the stocks run faster or slower than the clock.
constexpr int TickIntervalMs = 60000;

/// "Wood: 750/800     " for each stock, then "Population: 85/228".
std::string ResourceLineText(const Village& village) {
    // The spaces that end each stock's entry also separate the last one from the population. With
    // no stocks the line is the population alone.
    std::string text;
    for (const ResourceStock& stock : village.stocks)
        text += stock.name + ": " + stock.amount + "/" + stock.capacity + "     ";
    return text + "Population: " + village.population + "/" + village.cropProduction;
}

/// The section window's copy of the account: the password is needed only for the
/// login post, so it never reaches this window or its pages.
Account WithoutPassword(Account account) {
    // The account arrives by value, so only this copy loses its password and the caller's stays
    // intact.
    account.password.clear();
    return account;
}

/// The section's overview and build queue page titles; empty for an unknown section.
bool PageTitles(int section, wxString& overview, wxString& queue) {
    // The section number is the index here, so the order of the names must follow the section
    // constants. The range check comes before any access; outside the range both titles stay as
    // the caller passed them.
    const char* names[] = {"Resources", "Buildings", "Units"};
    if (section < RESOURCES_SECTION || section > UNITS_SECTION) return false;
    overview = wxString(names[section]) + " Overview";
    queue = wxString(names[section]) + " Build Queue";
    return true;
}
}  // namespace

// Everything is built here, so the panel is complete and its ticker running when the constructor
// returns. carry_ starts as four zeros and goes into every minute's advance.
TabPanel::TabPanel(TabFrame* frame, const Account& account, const std::string& sessionCookie,
                   int section)
    : wxPanel(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
              "panel"),
      frame_(frame),
      ticker_(this, ID_TICKER),
      sessionCookie_(sessionCookie),
      account_(WithoutPassword(account)),
      section_(section),
      carry_(4, 0.0) {
    topSizer_ = new wxBoxSizer(wxVERTICAL);
    SetSizer(topSizer_);
    topSizer_->Layout();
    CreateControls();
}

TabPanel::~TabPanel() { ticker_.Stop(); }

// The frame calls this when it closes, since its destruction is delayed and a tick could still
// arrive. The destructor stops the ticker again, which does nothing if it is already stopped.
void TabPanel::StopTicker() { ticker_.Stop(); }

void TabPanel::CreateControls() {
    // The first tick is due after a full minute and arrives through the event loop, so OnTimer
    // finds all controls built. Until then the texts come from the two updates at the end of this
    // method.
    ticker_.Start(TickIntervalMs, wxTIMER_CONTINUOUS);
    Show(false);
    auto* mainColumn = new wxBoxSizer(wxVERTICAL);
    auto* headerColumn = new wxBoxSizer(wxVERTICAL);
    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);

    villageHeader_ = new wxStaticText(this, wxID_ANY, wxEmptyString);
    villageHeader_->SetFont(BoldFont(15));
    // SetLabelText shows an ampersand in a village name as it is, where SetLabel would take it for
    // a shortcut mark.
    villageHeader_->SetLabelText(ToDisplay(SelectedVillageOrEmpty(account_).name));
    resourceLine_ = new wxStaticText(this, wxID_ANY, wxEmptyString);
    resourceLine_->SetFont(BoldFont(10));
    headerColumn->Add(villageHeader_, 0, wxALIGN_CENTER_HORIZONTAL | wxBOTTOM, 6);
    headerColumn->Add(resourceLine_, 0, wxALIGN_CENTER_HORIZONTAL);

    // The notebook takes the room the window gives; its pages decide its least size.
    // A hidden label made right before it names it, instead of the stock line.
    (new wxStaticText(this, wxID_ANY, "Section pages"))->Hide();
    notebook_ =
        new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "Section pages");
    // The pages must exist before the layout below, which measures the notebook by them, and
    // before UpdateForecasts, which uses overviewPage_ without a test.
    AddPages();

    buttonRow->Add(new wxButton(this, ID_BACK_TO_SELECTION_BUTTON, "&Back to Selection Menu",
                                wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                                "Back to Selection Menu"),
                   0, wxRIGHT, 6);
    buttonRow->Add(new wxButton(this, ID_SECTION_EXIT_BUTTON, "E&xit", wxDefaultPosition,
                                wxDefaultSize, 0, wxDefaultValidator, "Exit"));

    mainColumn->Add(headerColumn, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 12);
    mainColumn->Add(notebook_, 1, wxEXPAND | wxLEFT | wxRIGHT, 12);
    mainColumn->Add(buttonRow, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 12);
    topSizer_->Add(mainColumn, 1, wxEXPAND | wxALL, 0);
    topSizer_->Show(mainColumn, true, true);
    topSizer_->Layout();
    Show(true);
    UpdateResourceText();
    UpdateForecasts();
}

// Both main pages are created even for an unknown section, so the other methods can rely on their
// pointers. upgradesPage_ is made only for Resources and has to be tested before use.
void TabPanel::AddPages() {
    overviewPage_ = new InformationPanel(notebook_, account_, sessionCookie_, section_);
    queuePage_ = new BuildQueuePanel(notebook_, account_, sessionCookie_, section_);
    wxString overviewTitle;
    wxString queueTitle;
    if (PageTitles(section_, overviewTitle, queueTitle)) {
        notebook_->AddPage(overviewPage_, overviewTitle, true, -1);
        notebook_->AddPage(queuePage_, queueTitle, false, -1);
        // Only the Resources section reads the fields' build pages.
        if (section_ == RESOURCES_SECTION) {
            upgradesPage_ = new UpgradesPanel(notebook_);
            notebook_->AddPage(upgradesPage_, "Upgrades", false, -1);
        }
    } else {
        // Pages of no notebook page stay out of sight.
        overviewPage_->Hide();
        queuePage_->Hide();
    }
}

void TabPanel::UpdateResourceText() {
    // Without a selected village the line is emptied.
    const std::string text =
        account_.HasSelectedVillage() ? ResourceLineText(account_.SelectedVillage()) : "";
    resourceLine_->SetLabelText(ToDisplay(text));
    Layout();  // the line's width changes with its numbers; keep it centred and whole
}

void TabPanel::UpdateForecasts() {
    const Village village = SelectedVillageOrEmpty(account_);
    // Read once, so that both pages reckon from the same minute even if the clock moves on between
    // the calls.
    const int minuteOfDay = MinuteOfDayNow();
    overviewPage_->ShowStores(village, minuteOfDay);
    if (upgradesPage_) upgradesPage_->ShowUpgrades(village, minuteOfDay);
}

// Close(false) lets the frame veto, so unsaved queue rows can still keep the window open.
void TabPanel::OnBackToSelectionMenu(wxCommandEvent&) { frame_->Close(false); }

void TabPanel::OnExitButton(wxCommandEvent&) {
    // Ctrl+Q arrives here as well, through the frame. One refusal from any section window leaves
    // the program running with its windows open.
    if (SectionWindowsAgreeToEnd()) std::exit(0);
}

void TabPanel::OnTimer(wxTimerEvent&) {
    // The stocks advance before the texts are written, so both updates show the new minute. With
    // no village selected nothing advances, but the forecasts still get the current time.
    if (account_.HasSelectedVillage()) AdvanceOneMinute(account_.SelectedVillageRef(), carry_);
    UpdateResourceText();
    UpdateForecasts();
}
