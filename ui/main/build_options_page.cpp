#include "ui/main/build_options_page.h"

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

#include "base/clock.h"
#include "game/records.h"
#include "session/flows.h"
#include "session/session_model.h"
#include "session/stock_history.h"
#include "session/stock_reading.h"
#include "ui/accessibility.h"
#include "ui/display_text.h"
#include "ui/gettext.h"
#include "ui/main/failure_presenter.h"
#include "ui/main/main_pages.h"
#include "ui/main/page_host.h"
#include "ui/section/section_panel.h"
#include "ui/section/section_window.h"
#include "ui/ui_context.h"
#include "ui/watch/watch_keeper.h"

namespace {
/// Widest the village name makes the page; longer names end in "...".
const int kVillageWidth = 300;

/// A button at least 120x40, wider when its label needs it.
wxButton* MakeButton(wxWindow* panel, const wxString& label) {
    auto* button = new wxButton(panel, wxID_ANY, label);
    wxSize size(120, 40);
    size.IncTo(button->GetBestSize());
    button->SetMinSize(size);
    return button;
}
}  // namespace

BuildOptionsPage::BuildOptionsPage(PageHost& host)
    : host_(host),
      villageChanges_(host.Model().Events().Subscribe([this](const SessionChange& change) {
          // The page names the village the model says is chosen.
          if (change.kind == SessionChangeKind::VillageChosen && activeVillage_) Shown();
      })) {}

wxString BuildOptionsPage::Title() const { return _("Quorvel Bot - Build Options"); }

wxBoxSizer* BuildOptionsPage::Build(wxWindow* panel) {
    auto* page = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(1, 0, 0);
    auto* backRow = new wxBoxSizer(wxHORIZONTAL);

    activeVillage_ =
        new wxStaticText(panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                         wxALIGN_CENTRE_HORIZONTAL | wxST_ELLIPSIZE_END);
    resourcesButton_ = MakeButton(panel, _("&Resources"));
    buildingsButton_ = MakeButton(panel, _("Bu&ildings"));
    unitsButton_ = MakeButton(panel, _("&Units"));
    backButton_ = MakeButton(panel, _("&Back to Village Selection"));
    resourcesButton_->Bind(wxEVT_BUTTON, &BuildOptionsPage::OnResourcesButton, this);
    buildingsButton_->Bind(wxEVT_BUTTON, &BuildOptionsPage::OnBuildingsButton, this);
    unitsButton_->Bind(wxEVT_BUTTON, &BuildOptionsPage::OnUnitsButton, this);
    backButton_->Bind(wxEVT_BUTTON, &BuildOptionsPage::OnBackButton, this);
    grid->Add(resourcesButton_, 0, wxALL, 10);
    grid->Add(buildingsButton_, 0, wxALL, 10);
    grid->Add(unitsButton_, 0, wxALL, 10);
    backRow->Add(backButton_, 0, wxALL, 5);

    page->Add(activeVillage_, 0, wxLEFT | wxRIGHT | wxTOP | wxEXPAND, 12);
    page->Add(grid, 0, wxALIGN_CENTER_HORIZONTAL, 0);
    page->Add(20, 20);
    page->Add(backRow, 0, wxALIGN_CENTER_HORIZONTAL, 0);
    return page;
}

void BuildOptionsPage::ShowVillage(const Village& village) {
    activeVillage_->SetLabelText(
        // TRANSLATORS: %s is the village's name.
        wxString::Format(_("Active village: %s"), ToDisplay(village.name)));
    activeVillage_->SetToolTip(activeVillage_->GetLabelText());
    // It tells which village the buttons act on; it names none of them.
    UnrelateLabel(activeVillage_);
    activeVillage_->SetMinSize(wxDefaultSize);
    const wxSize best = activeVillage_->GetBestSize();
    activeVillage_->SetMinSize(wxSize(std::min(best.x, kVillageWidth), best.y));
}

void BuildOptionsPage::Shown() {
    const Account& account = host_.Model().GetAccount();
    if (account.HasSelectedVillage()) ShowVillage(account.SelectedVillage());
}

void BuildOptionsPage::Focus() { resourcesButton_->SetFocus(); }

void BuildOptionsPage::OnBackButton(wxCommandEvent&) { host_.MoveBack(); }

// The window opens on the resource page, one request; its fields' build pages
// come in the window. A progress dialog appears only if the page is slow to come.
void BuildOptionsPage::OnResourcesButton(wxCommandEvent&) {
    ReadAndOpen(
        Section::Resources, {_("Resources"), _("Reading the resource fields…"), false},
        [](const RequestContext& context, const std::string& cookie, const Village& village,
           ProgressObserver&) { return RunResourcePageFlow(context, cookie, village); },
        _("Quorvel Bot - Resources"));
}

// Buildings and Units read only the stocks, specified without a progress dialog:
// one appears only if the page is slow to come.
void BuildOptionsPage::OnBuildingsButton(wxCommandEvent&) {
    ReadAndOpen(
        Section::Buildings, {_("Buildings"), _("Reading the stocks…"), false},
        [](const RequestContext& context, const std::string& cookie, const Village& village,
           ProgressObserver&) { return RunBuildingsFlow(context, cookie, village); },
        _("Quorvel Bot - Buildings"));
}

void BuildOptionsPage::OnUnitsButton(wxCommandEvent&) {
    ReadAndOpen(
        Section::Units, {_("Units"), _("Reading the stocks…"), false},
        [](const RequestContext& context, const std::string& cookie, const Village& village,
           ProgressObserver&) { return RunUnitsFlow(context, cookie, village); },
        _("Quorvel Bot - Units"));
}

void BuildOptionsPage::ReadAndOpen(Section section, const OperationLook& look,
                                   const SectionRead& read, const wxString& title) {
    if (!host_.Context().runner.IsIdle()) return;
    // The read waits for a round under way, and then reads with the latest cookie.
    host_.Watch().WhenIdle(
        [this, section, look, read, title] { ReadNowAndOpen(section, look, read, title); });
}

void BuildOptionsPage::ReadNowAndOpen(Section section, const OperationLook& look,
                                      const SectionRead& read, const wxString& title) {
    const SessionModel& model = host_.Model();
    if (!host_.Context().runner.IsIdle() || !model.GetAccount().HasSelectedVillage()) return;
    // Copies for the worker, which never touches the model.
    const Village village = model.GetAccount().SelectedVillage();
    const std::string cookie = model.SessionCookie();
    const ServerSettings server = model.Server();
    const std::shared_ptr<ConnectionPool> pool = model.Pool();
    host_.Context().runner.Run<FlowResult<Village>>(
        host_.Window(), look,
        [=](ProgressObserver& progress, const CancelToken& cancel) {
            return read({server, pool, cancel}, cookie, village, progress);
        },
        [this, section, title](FlowResult<Village>& result, RunningOperation& operation) {
            PresentSection(result, operation, section, title);
        });
}

void BuildOptionsPage::PresentSection(FlowResult<Village>& result, RunningOperation& operation,
                                      Section section, const wxString& title) {
    if (!result.Succeeded()) {
        operation.Close();
        PresentFailure(result.failure, host_);
        // Back on the button that failed, to try again, unless the session ended.
        if (host_.Model().CurrentPage() == BUILD_OPTIONS_PAGE) SectionButton(section)->SetFocus();
        return;
    }
    operation.Finish();
    OpenSection(result.value, section, title);
}

wxButton* BuildOptionsPage::SectionButton(Section section) const {
    switch (section) {
        case Section::Buildings:
            return buildingsButton_;
        case Section::Units:
            return unitsButton_;
        default:
            return resourcesButton_;
    }
}

void BuildOptionsPage::OpenSection(const Village& village, Section section, const wxString& title) {
    SessionModel& model = host_.Model();
    const UnixSeconds now = WallClockNow();
    model.VillageRead(model.GetAccount().selectedVillage, village, now);
    KeepInHistory(village, now);
    wxFrame* frame = host_.Frame();
    // The build pages are asked for first: they come while the window is made and drawn.
    std::shared_ptr<FieldDetailsRead::EarlyRead> details;
    if (section == Section::Resources)
        details = FieldDetailsRead::StartEarly(host_.Context(), frame, model, village);
    auto* sectionWindow = new SectionWindow(host_.Context(), frame, title, section, model,
                                            wxDefaultPosition, wxSize(840, 520));
    sectionWindow->Show();
    frame->Hide();
    if (details) sectionWindow->Panel()->ShowFieldDetailsRead(details);
}

void BuildOptionsPage::KeepInHistory(const Village& village, UnixSeconds time) {
    // A village without a number has no file of its own.
    const std::optional<StockReading> reading = ReadingOf(village, time);
    if (village.id.empty() || !reading) return;
    std::string error;
    if (!StockHistory().Append(village.id, *reading, error)) {
        WatchState state = host_.Model().Watch();
        state.historyProblem = error;
        host_.Model().SetWatchState(state);
    }
}
