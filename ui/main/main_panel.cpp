#include "ui/main/main_panel.h"

#include <algorithm>
#include <cstdlib>

#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "app/config_reader.h"
#include "ui/display_text.h"
#include "ui/main/main_panel_ids.h"
#include "ui/main/selection_messages.h"

wxBEGIN_EVENT_TABLE(MainPanel, wxPanel)
    EVT_BUTTON(ID_LOGIN_BUTTON, MainPanel::OnLoginButton)
    EVT_BUTTON(ID_SELECT_VILLAGE_BUTTON, MainPanel::OnSelectVillageButton)
    EVT_BUTTON(ID_RESOURCES_BUTTON, MainPanel::OnResourcesButton)
    EVT_BUTTON(ID_BUILDINGS_BUTTON, MainPanel::OnBuildingsButton)
    EVT_BUTTON(ID_UNITS_BUTTON, MainPanel::OnUnitsButton)
    EVT_LIST_ITEM_SELECTED(ID_VILLAGE_LIST, MainPanel::OnVillageSelected)
    EVT_LIST_ITEM_DESELECTED(ID_VILLAGE_LIST, MainPanel::OnVillageDeselected)
    EVT_LIST_ITEM_ACTIVATED(ID_VILLAGE_LIST, MainPanel::OnVillageActivated)
    EVT_BUTTON(ID_BACK_BUTTON, MainPanel::OnBackButton)
    EVT_BUTTON(ID_EXIT_BUTTON, MainPanel::OnExitButton)
wxEND_EVENT_TABLE()

MainPanel::MainPanel(wxFrame* frame)
    : wxPanel(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
              "panel"),
      frame_(frame) {
    mainSizer_ = new wxBoxSizer(wxVERTICAL);
    SetSizer(mainSizer_);
    mainSizer_->Layout();
    listSelection_ = -1;
    currentPage_ = LOGIN_PAGE;
    ShowPage(LOGIN_PAGE);

    std::string userName;
    std::string password;
    const bool autoLogin = ReadConfig(userName, password, server_);
    loginPage_.userName->SetValue(ToDisplay(userName));
    loginPage_.password->SetValue(ToDisplay(password));
    if (autoLogin) {
        wxCommandEvent event(wxEVT_NULL, 0);
        OnLoginButton(event);
    }
}

void MainPanel::ShowPage(int page) {
    switch (page) {
        case LOGIN_PAGE: ShowLoginPage(); break;
        case VILLAGE_SELECTION_PAGE: ShowVillageSelectionPage(); break;
        case BUILD_OPTIONS_PAGE: ShowBuildOptionsPage(); break;
        default: break;
    }
}

void MainPanel::HidePage(int page) {
    wxBoxSizer* sizer = PageSizer(page);
    if (sizer) mainSizer_->Show(sizer, false, true);
}

bool MainPanel::IsPageBuilt(int page) const {
    return std::find(builtPages_.begin(), builtPages_.end(), page) != builtPages_.end();
}

wxBoxSizer* MainPanel::PageSizer(int page) const {
    if (page < 0 || page > 2) return nullptr;
    return pageSizers_[page];
}

template <typename BuildPage>
void MainPanel::ShowOrBuild(int page, const wxString& title, BuildPage build) {
    frame_->SetTitle(title);
    if (IsPageBuilt(page)) {
        mainSizer_->Show(pageSizers_[page], true, true);
        mainSizer_->Layout();
        return;
    }
    Hide();
    pageSizers_[page] = build();
    mainSizer_->Add(pageSizers_[page], 1, wxEXPAND | wxALL, 0);
    mainSizer_->Show(pageSizers_[page], true, true);
    mainSizer_->Layout();
    Show();
    builtPages_.push_back(page);
}

void MainPanel::ShowLoginPage() {
    ShowOrBuild(LOGIN_PAGE, "Quorvel Bot - Login", [this] { return loginPage_.Build(this); });
}

void MainPanel::ShowVillageSelectionPage() {
    ShowOrBuild(VILLAGE_SELECTION_PAGE, "Quorvel Bot - Village Selection",
                [this] { return villagePage_.Build(this, account_); });
}

void MainPanel::ShowBuildOptionsPage() {
    ShowOrBuild(BUILD_OPTIONS_PAGE, "Quorvel Bot - Build Options",
                [this] { return buildOptionsPage_.Build(this); });
}

void MainPanel::MoveForward(int page) {
    HidePage(currentPage_);
    pageHistory_.push_back(currentPage_);
    currentPage_ = page;
    ShowPage(page);
}

void MainPanel::EndSession(bool expired) {
    if (expired)
        ShowSelectionError("Your game session has ended. Please log in again.",
                           "Quorvel Bot - Session Ended");
    sessionCookie_.clear();
    account_ = Account();
    listSelection_ = -1;
    HidePage(currentPage_);
    pageHistory_.clear();
    currentPage_ = LOGIN_PAGE;
    ShowPage(LOGIN_PAGE);
}

void MainPanel::OnBackButton(wxCommandEvent&) {
    if (pageHistory_.empty()) return;
    HidePage(currentPage_);
    currentPage_ = pageHistory_.back();
    pageHistory_.pop_back();
    ShowPage(currentPage_);
}

void MainPanel::OnExitButton(wxCommandEvent&) { std::exit(0); }

void MainPanel::OnVillageSelected(wxListEvent& event) {
    listSelection_ = static_cast<int>(event.GetIndex());
}

void MainPanel::OnVillageDeselected(wxListEvent&) { listSelection_ = -1; }

void MainPanel::OnVillageActivated(wxListEvent&) {
    wxCommandEvent event(wxEVT_NULL, 0);
    OnSelectVillageButton(event);
}
