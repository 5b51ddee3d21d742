// Resources, Buildings and Units: read the active village's pages off the GUI
// thread and open the section window.
#include <wx/frame.h>

#include "session/flows.h"
#include "ui/main/main_panel.h"
#include "ui/main/selection_messages.h"
#include "ui/operation_runner.h"
#include "ui/section/tab_frame.h"
#include "ui/section/tab_panel.h"

void MainPanel::OnResourcesButton(wxCommandEvent&) {
    if (!OperationRunner::IsIdle() || !account_.HasSelectedVillage()) return;
    const Village village = account_.SelectedVillage();
    const std::string cookie = sessionCookie_;
    const ServerSettings server = server_;
    RunOperation<FlowResult<Village>>(
        this, {"Resources", wxString::FromUTF8("Reading the resource fields\u2026")},
        [=](ProgressObserver& progress, const CancelToken& cancel) {
            return RunResourcesFlow({server, cancel}, cookie, village, progress);
        },
        [this](FlowResult<Village>& result, RunningOperation& operation) {
            PresentSection(result, operation, Section::Resources, "Quorvel Bot - Resources");
        });
}

void MainPanel::OnBuildingsButton(wxCommandEvent&) {
    ReadStocksAndOpen(Section::Buildings, "Buildings", "Quorvel Bot - Buildings");
}

void MainPanel::OnUnitsButton(wxCommandEvent&) {
    ReadStocksAndOpen(Section::Units, "Units", "Quorvel Bot - Units");
}

void MainPanel::ReadStocksAndOpen(Section section, const wxString& name, const wxString& title) {
    if (!OperationRunner::IsIdle() || !account_.HasSelectedVillage()) return;
    const Village village = account_.SelectedVillage();
    const std::string cookie = sessionCookie_;
    const ServerSettings server = server_;
    // Specified without a progress dialog; one appears only if the page is slow to come.
    RunOperation<FlowResult<Village>>(
        this, {name, wxString::FromUTF8("Reading the stocks\u2026"), false},
        [=](ProgressObserver&, const CancelToken& cancel) {
            return section == Section::Buildings
                       ? RunBuildingsFlow({server, cancel}, cookie, village)
                       : RunUnitsFlow({server, cancel}, cookie, village);
        },
        [this, section, title](FlowResult<Village>& result, RunningOperation& operation) {
            PresentSection(result, operation, section, title);
        });
}

void MainPanel::PresentSection(FlowResult<Village>& result, RunningOperation& operation,
                               Section section, const wxString& title) {
    if (!result.Succeeded()) {
        operation.Close();
        PresentFailure(result.failure);
        return;
    }
    operation.Finish();
    OpenSection(result.value, section, title);
}

void MainPanel::OpenSection(const Village& village, Section section, const wxString& title) {
    account_.SelectedVillageRef() = village;
    auto* sectionWindow =
        new TabFrame(frame_, title, section, account_, wxDefaultPosition, wxSize(840, 520));
    sectionWindow->Show();
    sectionWindow->Centre(wxBOTH | wxCENTRE_ON_SCREEN);
    frame_->Hide();
    WatchSetup watch{server_, sessionCookie_, refreshMinutes_, {}, {}};
    // A moment told in an earlier window of the village is not told again.
    const std::string key = village.id.empty() ? "name:" + village.name : village.id;
    std::shared_ptr<WatchEvents>& told = toldNotices_[key];
    if (!told) told = std::make_shared<WatchEvents>(village.name);
    watch.told = told;
    // The session's end closes the section window at once; the box and the login
    // page follow once the watch that found it is out of the way.
    watch.sessionEnded = [this, sectionWindow] {
        sectionWindow->Close(true);
        CallAfter([this] { EndSession(true); });
    };
    sectionWindow->Panel()->WatchVillage(watch);
}

void MainPanel::PresentFailure(const FlowFailure& failure) {
    if (failure.kind == FailureKind::Cancelled) return;
    if (failure.kind == FailureKind::SessionEnded) {
        EndSession(true);
        return;
    }
    ShowFlowFailure(failure);
}
