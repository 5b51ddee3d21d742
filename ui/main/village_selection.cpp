// Select Village: make the chosen village the active one on the server.
#include "session/flows.h"
#include "ui/busy_cursor.h"
#include "ui/display_text.h"
#include "ui/main/main_panel.h"
#include "ui/main/main_panel_ids.h"
#include "ui/main/selection_messages.h"
#include "ui/main/village_list.h"
#include "ui/operation_runner.h"
#include "ui/progress.h"

namespace {
const char* const kSelectionErrorCaption = "Quorvel Bot - Village";
}

void MainPanel::OnSelectVillageButton(wxCommandEvent&) {
    if (!OperationRunner::IsIdle()) return;
    // With three villages, 0 to 2 count as chosen, while -1 or an index left from a longer list
    // does not. The sign is tested before the cast to an unsigned type.
    const bool chosen =
        listSelection_ >= 0 && static_cast<size_t>(listSelection_) < account_.villages.size();
    if (!chosen) {
        std::unique_ptr<Progress> progress = GetProgressFactory().Open(
            "Select Village Progress", wxString::FromUTF8("Making the village active\u2026"), this);
        BusyCursor busy;
        progress->Update(100, "Done");
        // The progress goes and the busy cursor ends before the error box opens, so neither is
        // still up beside it.
        progress.reset();
        busy.End();
        ShowSelectionError("Please select a village from the list.", kSelectionErrorCaption);
        villagePage_.villageList->SetFocus();
        return;
    }

    const size_t selection = static_cast<size_t>(listSelection_);
    // The work captures these copies by value, since it runs off the GUI thread and must not read
    // the panel's members while they may change.
    const Account account = account_;
    const std::string cookie = sessionCookie_;
    const ServerSettings server = server_;
    RunOperation<FlowResult<VillageSwitched>>(
        this, {"Select Village Progress", wxString::FromUTF8("Making the village active\u2026")},
        [=](ProgressObserver& progress, const CancelToken& cancel) {
            return RunSelectVillageFlow({server, cancel}, cookie, account, selection, progress);
        },
        [this, selection](FlowResult<VillageSwitched>& result, RunningOperation& operation) {
            if (result.Succeeded()) {
                operation.Finish();
                // The account changes only here, after success, so a failed or cancelled switch
                // leaves the former village active. The index is the one captured at the start,
                // matching the village the flow was asked for even if the list selection has moved
                // since.
                account_.selectedVillage = static_cast<uint32_t>(selection);
                account_.SelectedVillageRef().id = result.value.villageId;
                // The next page names the active village: no box to dismiss.
                MoveForward(BUILD_OPTIONS_PAGE);
            } else if (result.failure.kind == FailureKind::SwitchFailed) {
                operation.Finish();
                ShowSelectionError(
                    "The village could not be made active: the game's village overview "
                    "has no link to it.\n\nLog out and log in again to read your "
                    "villages anew, then try again.",
                    kSelectionErrorCaption);
            } else if (result.failure.kind == FailureKind::UnusableLink) {
                operation.Finish();
                ShowSelectionError(ToDisplay(result.failure.detail), kSelectionErrorCaption);
            } else {
                operation.Close();
                // A cancelled switch ends here without a box, and an ended session leads to
                // EndSession; other kinds get the general failure box.
                PresentFailure(result.failure);
            }
        });
}
