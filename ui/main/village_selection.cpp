// Select Village: make the chosen village the active one on the server.
#include "game/profile_parser.h"
#include "net/game_client.h"
#include "net/transport_error.h"
#include "ui/busy_cursor.h"
#include "ui/main/main_panel.h"
#include "ui/main/main_panel_ids.h"
#include "ui/main/selection_messages.h"
#include "ui/progress.h"

namespace {
const char* const kSelectionErrorCaption = "City Selection - Error";
}

void MainPanel::OnSelectVillageButton(wxCommandEvent&) {
    std::unique_ptr<Progress> progress = GetProgressFactory().Open(
        "Select Village Progress", "Setting village as active...", this);
    BusyCursor busy;
    const bool chosen = listSelection_ >= 0 &&
                        static_cast<size_t>(listSelection_) < account_.villages.size();
    if (!chosen) {
        progress->Update(100, "Done");
        progress.reset();
        busy.End();
        ShowSelectionError("Please select a village from the list.", kSelectionErrorCaption);
        return;
    }

    std::string answer;
    try {
        const std::string overview = FetchVillageOverview(sessionCookie_);
        const std::string query = FindVillageLink(account_, listSelection_, overview);
        answer = SwitchVillage(sessionCookie_, query);
    } catch (const TransportError& error) {
        progress.reset();
        busy.End();
        ShowServerUnreachable(error);
        return;
    }
    progress->Update(100, "Done");
    progress.reset();
    busy.End();

    if (answer == "error") {
        ShowSelectionError("An ERROR occured while setting the village.", kSelectionErrorCaption);
        return;
    }
    account_.selectedVillage = static_cast<uint32_t>(listSelection_);
    ShowSelectionInformation("The villages was successfully set.", "City Selection");
    MoveForward(BUILD_OPTIONS_PAGE);
}
