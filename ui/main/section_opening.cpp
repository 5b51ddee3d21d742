// Resources, Buildings and Units: read the active village's pages and open
// the section window.
#include <wx/frame.h>

#include "game/resource_parser.h"
#include "net/game_client.h"
#include "net/transport_error.h"
#include "ui/busy_cursor.h"
#include "ui/display_text.h"
#include "ui/main/main_panel.h"
#include "ui/main/selection_messages.h"
#include "ui/progress.h"
#include "ui/section/tab_frame.h"

namespace {

enum Section { RESOURCES_SECTION = 0, BUILDINGS_SECTION = 1, UNITS_SECTION = 2 };

/// The resource bar always has four stocks; fewer means the page was not the
/// resource page, and the section window would show made-up numbers.
bool StocksRead(const Village& village) { return village.stocks.size() >= 4; }

void ShowResourcesUnreadable(const Village& village) {
    ShowSelectionError("The resources of " + ToDisplay(village.name) +
                           " could not be read: the game server's page did not show them.\n\n"
                           "Try again in a moment; if it keeps happening, log in again.",
                       "Quorvel Bot - Error");
}

}  // namespace

void MainPanel::OnResourcesButton(wxCommandEvent&) {
    if (!account_.HasSelectedVillage()) return;
    BusyCursor busy;
    std::unique_ptr<Progress> progress;
    Village village = account_.SelectedVillage();
    try {
        const std::string page = FetchResourcePage(sessionCookie_);
        progress = GetProgressFactory().Open("Resources", "Reading in resource fields...", this);
        ParseResourceFields(village, page);
        progress->Update(20, "Reading resource fields details...");
        for (size_t i = 0; i < village.fields.size(); ++i) {
            ParseFieldDetails(village, FetchBuildPage(sessionCookie_, village.fields[i].fieldQuery),
                              i);
            progress->Update(20 + 4 * static_cast<int>(i));
        }
        progress->Update(90, "Reading current resources...");
        ParseResourceStocks(village, page);
        progress->Update(100, "Done");
    } catch (const TransportError& error) {
        progress.reset();
        busy.End();
        ShowServerUnreachable(error);
        return;
    }
    progress.reset();
    busy.End();
    OpenSection(village, RESOURCES_SECTION, "Quorvel Bot - Resources");
}

void MainPanel::OnBuildingsButton(wxCommandEvent&) {
    ReadStocksAndOpen(BUILDINGS_SECTION, "Quorvel Bot - Buildings");
}

void MainPanel::OnUnitsButton(wxCommandEvent&) {
    ReadStocksAndOpen(UNITS_SECTION, "Quorvel Bot - Units");
}

void MainPanel::ReadStocksAndOpen(int section, const wxString& title) {
    if (!account_.HasSelectedVillage()) return;
    Village village = account_.SelectedVillage();
    try {
        ParseResourceStocks(village, FetchResourcePage(sessionCookie_));
    } catch (const TransportError& error) {
        ShowServerUnreachable(error);
        return;
    }
    OpenSection(village, section, title);
}

void MainPanel::OpenSection(const Village& village, int section, const wxString& title) {
    if (!StocksRead(village)) {
        ShowResourcesUnreadable(village);
        return;
    }
    account_.SelectedVillageRef() = village;
    auto* sectionWindow = new TabFrame(frame_, title, section, account_, sessionCookie_,
                                       wxDefaultPosition, wxSize(840, 520));
    sectionWindow->Show();
    sectionWindow->Centre(wxBOTH | wxCENTRE_ON_SCREEN);
    frame_->Hide();
}
