#include "ui/section/section_panel.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <vector>

#include "base/clock.h"
#include "session/program_settings.h"
#include "session/session_model.h"
#include "session/stock_history.h"
#include "session/watch_state.h"
#include "ui/accessibility.h"
#include "ui/display_text.h"
#include "ui/gettext.h"
#include "ui/program_exit.h"
#include "ui/scrolled_area.h"
#include "ui/section/build_queue_panel.h"
#include "ui/section/overview_page.h"
#include "ui/section/section_fonts.h"
#include "ui/section/selected_village.h"
#include "ui/section/status_line.h"
#include "ui/section/stocks_panel.h"
#include "ui/section/upgrades_panel.h"
#include "ui/section/villages_panel.h"
#include "ui/ui_context.h"
#include "ui/window_placement.h"

namespace {
constexpr int TickIntervalMs = 60000;
/// Between the window's edge and its parts, and between the parts.
constexpr int Border = 12;
/// The page area's least room, in lines and characters: the tab strip and a
/// few lines of the page, so that a small screen keeps the header and the
/// buttons in place.
constexpr int PageAreaLeastLines = 6;
constexpr int PageAreaLeastCharacters = 40;

constexpr const char* ResourceSeparator = "     ";

/// "Wood: 750/800" for each stock, then "Population: 85/228".
std::vector<wxString> ResourceEntries(const Village& village) {
    std::vector<wxString> entries;
    for (const ResourceStock& stock : village.stocks)
        // TRANSLATORS: a resource as the game names it ("Wood"), its stock and its store's room.
        entries.push_back(wxString::Format(_("%1$s: %2$s/%3$s"), ToDisplay(stock.name),
                                           ToDisplay(stock.amount), ToDisplay(stock.capacity)));
    // TRANSLATORS: the village's population, then its crop production.
    entries.push_back(wxString::Format(_("Population: %1$s/%2$s"), ToDisplay(village.population),
                                       ToDisplay(village.cropProduction)));
    return entries;
}

wxString JoinedEntries(const std::vector<wxString>& entries) {
    wxString text;
    for (size_t i = 0; i < entries.size(); ++i) text += (i ? ResourceSeparator : "") + entries[i];
    return text;
}

/// The model's chosen village, or an empty one when none is chosen.
Village ChosenVillageOf(const SessionModel& model) {
    return SelectedVillageOrEmpty(model.GetAccount());
}

/// The village's history as kept so far; none for a village without a number.
std::vector<StockReading> HistoryOf(const Village& village) {
    std::vector<StockReading> history;
    std::string ignored;  // no history yet is an empty past, nothing to report
    if (!village.id.empty()) StockHistory().Read(village.id, history, ignored);
    return history;
}

/// True for the three sections there are; a value cast from elsewhere gets no pages.
bool KnownSection(Section section) {
    return section == Section::Resources || section == Section::Buildings ||
           section == Section::Units;
}
}  // namespace

SectionPanel::SectionPanel(wxFrame* frame, SessionModel& model, Section section, UiContext& context)
    : wxPanel(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
              "panel"),
      frame_(frame),
      context_(context),
      ticker_(this),
      model_(&model),
      index_(model.GetAccount().selectedVillage),
      hasVillage_(model.GetAccount().HasSelectedVillage()),
      village_(ChosenVillageOf(model)),
      carry_(4, 0.0),
      history_(HistoryOf(village_)) {
    if (!hasVillage_) model_ = nullptr;  // nothing to follow
    topSizer_ = new wxBoxSizer(wxVERTICAL);
    SetSizer(topSizer_);
    topSizer_->Layout();
    Bind(wxEVT_TIMER, &SectionPanel::OnTimer, this, ticker_.GetId());
    CreateControls(section);
    if (!model_) return;
    changes_ = model_->Events().Subscribe(
        [this](const SessionChange& change) { OnSessionChange(change); });
    const VillageStatus status = model_->StatusOf(index_);
    if (status.readAt) ShowReadAt(*status.readAt);
    ShowWatchState();
}

SectionPanel::~SectionPanel() { ticker_.Stop(); }

void SectionPanel::StopTicker() {
    ticker_.Stop();
    changes_.Cancel();
}

void SectionPanel::CreateControls(Section section) {
    ticker_.Start(TickIntervalMs, wxTIMER_CONTINUOUS);
    Show(false);
    auto* mainColumn = new wxBoxSizer(wxVERTICAL);
    auto* headerColumn = new wxBoxSizer(wxVERTICAL);

    villageHeader_ = new wxStaticText(this, wxID_ANY, wxEmptyString);
    villageHeader_->SetFont(BoldFont(15));
    villageHeader_->SetLabelText(VillageHeading(village_));
    resourceLine_ = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                     wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL);
    resourceLine_->SetFont(BoldFont(10));
    headerColumn->Add(villageHeader_, 0, wxALIGN_CENTER_HORIZONTAL | wxBOTTOM, 6);
    headerColumn->Add(resourceLine_, 0, wxALIGN_CENTER_HORIZONTAL);
    if (section != Section::Resources) {
        sectionNote_ = new wxStaticText(this, wxID_ANY,
                                        _("This section shows the village's stocks only; the "
                                          "Resources section plans the resource fields."));
        headerColumn->Add(sectionNote_, 0, wxALIGN_CENTER_HORIZONTAL | wxTOP, 6);
    }

    // The notebook takes the room the window gives and scrolls with its pages
    // where the window has less room than they need.
    pageArea_ = new ScrolledArea(this, "Page area");
    notebook_ =
        new wxNotebook(pageArea_, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "Section pages");
    SetAccessibleName(notebook_, _("Section pages"));
    auto* pageSizer = new wxBoxSizer(wxVERTICAL);
    pageSizer->Add(notebook_, 1, wxEXPAND);
    pageArea_->SetSizer(pageSizer);
    pageArea_->SetMinSize(
        wxSize(PageAreaLeastCharacters * GetCharWidth(), PageAreaLeastLines * GetCharHeight()));
    AddPages(section);

    mainColumn->Add(headerColumn, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, Border);
    mainColumn->Add(pageArea_, 1, wxEXPAND | wxLEFT | wxRIGHT, Border);
    if (section == Section::Resources) {
        detailsRead_ = new FieldDetailsRead(
            this, context_, [this](size_t i, const ResourceField& f) { TakeFieldDetails(i, f); },
            [this] {
                ShowFieldOverview();
                UpdateForecasts();
            });
        mainColumn->Add(detailsRead_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, Border);
    }
    // The status line, shown while it has something to say, gets the whole
    // width, so that a long message takes a line or two and not a column.
    statusText_ = new StatusLine(this, "Status");
    mainColumn->Add(statusText_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, Border);
    mainColumn->Add(CreateButtonRow(), 0, wxEXPAND | wxALL, Border);
    topSizer_->Add(mainColumn, 1, wxEXPAND | wxALL, 0);
    topSizer_->Show(mainColumn, true, true);
    statusText_->Hide();                     // until its first message
    noticeProblem_->Hide();                  // until a notice could not reach the desktop
    if (detailsRead_) detailsRead_->Hide();  // until its read begins
    topSizer_->Layout();
    Show(true);
    UpdateResourceText();
    UpdateForecasts();
}

void SectionPanel::AddPages(Section section) {
    if (section == Section::Resources) {
        // Only the Resources section reads the fields' build pages.
        overviewPage_ = new OverviewPage(notebook_, village_, section);
        notebook_->AddPage(overviewPage_, _("Resources Overview"), true, -1);
        queuePage_ = new BuildQueuePanel(notebook_, village_, context_.prompts);
        notebook_->AddPage(queuePage_, _("Resources Build Queue"), false, -1);
        upgradesPage_ = new UpgradesPanel(notebook_);
        notebook_->AddPage(upgradesPage_, _("Upgrades"), false, -1);
    }
    if (KnownSection(section)) {
        stocksPage_ = new StocksPanel(notebook_);
        notebook_->AddPage(stocksPage_, _("Stocks"), section != Section::Resources, -1);
        villagesPage_ = new VillagesPanel(notebook_, model_, context_);
        notebook_->AddPage(villagesPage_, _("Villages"), false, -1);
    }
}

wxSizer* SectionPanel::CreateButtonRow() {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    notifyBox_ = new wxCheckBox(this, wxID_ANY, _("&Notify me"), wxDefaultPosition, wxDefaultSize,
                                0, wxDefaultValidator, "Notify me");
    notifyBox_->Bind(wxEVT_CHECKBOX, &SectionPanel::OnNotifyBox, this);
    notifyBox_->SetValue(ProgramSettings::Load().Notify());
    notifyBox_->SetToolTip(
        _("Desktop notices when a store is nearly full, the crop runs out, "
          "the first queued upgrade becomes affordable or watching stops"));
    lastReadText_ = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                     wxDefaultSize, 0, "Last read");
    noticeProblem_ =
        new wxStaticText(this, wxID_ANY, _("No notification server runs: notices show here only"),
                         wxDefaultPosition, wxDefaultSize, 0, "Notices");
    noticeProblem_->SetToolTip(
        _("Desktop notices need a notification server, which desktops start with the session; "
          "until one runs, each notice shows in this window's status line"));
    backButton_ = new wxButton(this, wxID_ANY, _("&Back to Build Options"), wxDefaultPosition,
                               wxDefaultSize, 0, wxDefaultValidator, "Back to Build Options");
    exitButton_ = new wxButton(this, wxID_ANY, _("E&xit"), wxDefaultPosition, wxDefaultSize, 0,
                               wxDefaultValidator, "Exit");
    backButton_->Bind(wxEVT_BUTTON, &SectionPanel::OnBackToSelectionMenu, this);
    exitButton_->Bind(wxEVT_BUTTON, &SectionPanel::OnExitButton, this);
    // The problem goes under the box, so that the row keeps its height for the buttons.
    auto* notices = new wxBoxSizer(wxVERTICAL);
    notices->Add(notifyBox_);
    notices->Add(noticeProblem_, 0, wxTOP, 2);
    row->Add(notices, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, Border);
    row->AddStretchSpacer();
    row->Add(lastReadText_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, Border);
    row->Add(backButton_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, Border / 2);
    row->Add(exitButton_, 0, wxALIGN_CENTER_VERTICAL);
    return row;
}

void SectionPanel::SetStatus(const wxString& text) { statusText_->SetMessage(text); }

wxSize SectionPanel::LeastSize() const { return GetSizer()->GetMinSize(); }

wxSize SectionPanel::WholeSize() const {
    // The page area sits in the column between the header and the buttons, as
    // wide as the column less its borders; only its share changes.
    const wxSize least = LeastSize();
    const wxSize pages = pageArea_->WholeSize();
    return wxSize(std::max(least.x, pages.x + 2 * Border),
                  least.y + std::max(0, pages.y - pageArea_->GetMinSize().y));
}

void SectionPanel::ShowFieldDetailsRead(const std::shared_ptr<FieldDetailsRead::EarlyRead>& read) {
    if (!detailsRead_ || !model_) {
        read->cancel.Cancel();  // nothing here shows it
        return;
    }
    detailsRead_->TakeOver(read, *model_, village_);
    ShowFieldOverview();
    UpdateForecasts();  // the rows say which figures are being read
}

void SectionPanel::ShowFieldOverview() {
    if (!overviewPage_ || !detailsRead_) return;
    Village shown = village_;
    const std::vector<bool> pending = detailsRead_->Pending();
    for (size_t i = 0; i < pending.size() && i < shown.fields.size(); ++i)
        if (pending[i]) shown.fields[i].production = "\u2026";
    overviewPage_->ShowFields(shown);
}

void SectionPanel::TakeFieldDetails(size_t index, const ResourceField& field) {
    // The window's fields are the page's: a field elsewhere is no longer this one.
    if (index >= village_.fields.size() || village_.fields[index].fieldQuery != field.fieldQuery)
        return;
    village_.fields[index] = field;
    ShowFieldOverview();
    if (queuePage_) queuePage_->TakeFieldDetails(field);
    UpdateForecasts();
}

std::optional<size_t> SectionPanel::VillageIndex() const {
    if (!model_) return std::nullopt;
    return index_;
}

void SectionPanel::ShowNotice(const wxString& sentence) { SetStatus(sentence); }

void SectionPanel::NoticesCannotShow() {
    if (noticeProblem_->IsShown()) return;
    noticeProblem_->Show();
    Layout();
}

void SectionPanel::OnSessionChange(const SessionChange& change) {
    switch (change.kind) {
        case SessionChangeKind::LoggedIn:
        case SessionChangeKind::LoggedOut:
            LetGoOfSession();
            break;
        case SessionChangeKind::VillageRead:
            if (change.village == index_) ShowReading();
            break;
        case SessionChangeKind::WatchState:
            ShowWatchState();
            break;
        default:
            break;
    }
}

void SectionPanel::ShowReading() {
    const VillageStatus status = model_->StatusOf(index_);
    if (status.failedAt) {
        // TRANSLATORS: a time of day ("14:05"), then why the read failed.
        SetStatus(wxString::Format(_("Could not read the stocks at %1$s: %2$s."),
                                   LocalClockText(*status.failedAt),
                                   ToDisplay(FailureReasonText(status.failure))));
        return;
    }
    if (!status.readAt || index_ >= model_->GetAccount().villages.size()) return;
    const Village& read = model_->GetAccount().villages[index_];
    if (const std::optional<StockReading> reading = ReadingOf(read, *status.readAt))
        history_.push_back(*reading);
    TakeFreshStocks(read);
    ShowReadAt(*status.readAt);
    Layout();
}

void SectionPanel::ShowReadAt(UnixSeconds at) {
    // TRANSLATORS: %s is a time of day, "14:05".
    lastReadText_->SetLabelText(wxString::Format(_("Last read at %s"), LocalClockText(at)));
}

void SectionPanel::ShowWatchState() {
    const WatchState& state = model_->Watch();
    if (!state.historyProblem.empty()) {
        SetStatus(wxString::Format(_("Could not keep the stocks' history: %s"),
                                   ToDisplay(state.historyProblem)));
        return;
    }
    // Plain watching tells nothing new; a notice may stand in the line.
    if (state.phase == WatchPhase::Watching && !state.loggedInAgainAt) return;
    SetStatus(ToDisplay(WatchStateText(state)));
}

void SectionPanel::LetGoOfSession() {
    changes_.Cancel();
    if (detailsRead_) detailsRead_->LetGoOfSession();
    model_ = nullptr;
    SetStatus(_("Logged out: the stocks shown are the last read"));
}

void SectionPanel::TakeFreshStocks(const Village& fresh) {
    village_.stocks = fresh.stocks;
    village_.cropProduction = fresh.cropProduction;
    std::fill(carry_.begin(), carry_.end(), 0.0);
    UpdateResourceText();
    UpdateForecasts();
}

void SectionPanel::OnNotifyBox(wxCommandEvent&) {
    ProgramSettings settings = ProgramSettings::Load();
    settings.SetNotify(notifyBox_->GetValue());
    std::string error;
    if (!settings.Save(error))
        SetStatus(
            wxString::Format(_("Could not remember the Notify me choice: %s"), ToDisplay(error)));
}

void SectionPanel::UpdateResourceText() {
    std::vector<wxString> entries;
    if (hasVillage_) entries = ResourceEntries(village_);
    resourceLine_->SetLabelText(ResourceLineFitting(entries));
    Layout();  // the line's width changes with its numbers; keep it centred and whole
}

wxString SectionPanel::ResourceLineFitting(const std::vector<wxString>& entries) const {
    const wxString whole = JoinedEntries(entries);
    // The window's borders and frame share the screen's width with the line.
    const int room = ScreenRoomFor(this).width - 6 * Border;
    if (resourceLine_->GetTextExtent(whole).x <= room) return whole;
    // Breaks go between the stocks, never inside "Wood: 750/800".
    wxString text;
    wxString line;
    for (const wxString& shown : entries) {
        const wxString longer = line.empty() ? shown : line + ResourceSeparator + shown;
        if (!line.empty() && resourceLine_->GetTextExtent(longer).x > room) {
            text += line + "\n";
            line = shown;
        } else {
            line = longer;
        }
    }
    return text + line;
}

void SectionPanel::UpdateForecasts() {
    const int minuteOfDay = MinuteOfDayNow();
    if (overviewPage_) overviewPage_->ShowStores(village_, minuteOfDay);
    if (upgradesPage_)
        upgradesPage_->ShowUpgrades(village_, minuteOfDay,
                                    detailsRead_ ? detailsRead_->Pending() : std::vector<bool>());
    if (stocksPage_) stocksPage_->ShowStocks(village_, history_, WallClockNow(), minuteOfDay);
    if (villagesPage_) villagesPage_->ShowVillages();  // the other villages move on too
}

void SectionPanel::OnBackToSelectionMenu(wxCommandEvent&) { frame_->Close(false); }

void SectionPanel::OnExitButton(wxCommandEvent&) { context_.exit.Quit(true); }

void SectionPanel::OnTimer(wxTimerEvent&) {
    AdvanceOneMinute(village_, carry_);
    UpdateResourceText();
    UpdateForecasts();
}
