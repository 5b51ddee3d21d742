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
    for (const Section section : {Section::Resources, Section::Buildings, Section::Units})
        SectionButton(section)->Bind(wxEVT_BUTTON,
                                     [this, section](wxCommandEvent&) { OpenSection(section); });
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

namespace {
/// One section's read of the active village, run on the worker thread.
using SectionRead = FlowResult<Village> (*)(const RequestContext&, const std::string& cookie,
                                            const Village&);

/// How a section button reads the village and names the read and the window.
struct SectionChoice {
    OperationLook look;
    SectionRead read;
    wxString title;
};

// Each section reads one page: Resources its fields' build pages come in the
// window, Buildings and Units show the stocks only. A progress dialog appears
// only if the page is slow to come.
SectionChoice ChoiceFor(Section section) {
    switch (section) {
        case Section::Buildings:
            return {{_("Buildings"), _("Reading the stocks…"), false},
                    RunBuildingsFlow,
                    _("Quorvel Bot - Buildings")};
        case Section::Units:
            return {{_("Units"), _("Reading the stocks…"), false},
                    RunUnitsFlow,
                    _("Quorvel Bot - Units")};
        default:
            return {{_("Resources"), _("Reading the resource fields…"), false},
                    RunResourcePageFlow,
                    _("Quorvel Bot - Resources")};
    }
}
}  // namespace

void BuildOptionsPage::OpenSection(Section section) {
    if (!host_.Context().runner.IsIdle()) return;
    // The read waits for a round under way, and then reads with the latest cookie.
    host_.Watch().WhenIdle([this, section] { ReadNowAndOpen(section); });
}

void BuildOptionsPage::ReadNowAndOpen(Section section) {
    const SectionChoice choice = ChoiceFor(section);
    const SessionModel& model = host_.Model();
    if (!host_.Context().runner.IsIdle() || !model.GetAccount().HasSelectedVillage()) return;
    // Copies for the worker, which never touches the model.
    const Village village = model.GetAccount().SelectedVillage();
    const std::string cookie = model.SessionCookie();
    const ServerSettings server = model.Server();
    const std::shared_ptr<ConnectionPool> pool = model.Pool();
    const SectionRead read = choice.read;
    host_.Context().runner.Run<FlowResult<Village>>(
        host_.Window(), choice.look,
        [=](ProgressObserver&, const CancelToken& cancel) {
            return read({server, pool, cancel}, cookie, village);
        },
        [this, section, title = choice.title](FlowResult<Village>& result,
                                              RunningOperation& operation) {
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
    ShowSectionWindow(result.value, section, title);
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

void BuildOptionsPage::ShowSectionWindow(const Village& village, Section section,
                                         const wxString& title) {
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
