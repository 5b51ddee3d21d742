#include "ui/main/main_panel.h"

#include <algorithm>
#include <cstdlib>

#include <wx/button.h>
#include <wx/dataview.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "app/config_reader.h"
#include "net/connection_pool.h"
#include "ui/display_text.h"
#include "ui/main/main_panel_ids.h"
#include "ui/main/selection_messages.h"
#include "ui/main/village_list.h"
#include "ui/section/tab_frame.h"
#include "ui/window_placement.h"

wxBEGIN_EVENT_TABLE(MainPanel, wxPanel)
    EVT_BUTTON(ID_LOGIN_BUTTON, MainPanel::OnLoginButton)
    EVT_BUTTON(ID_SELECT_VILLAGE_BUTTON, MainPanel::OnSelectVillageButton)
    EVT_BUTTON(ID_RESOURCES_BUTTON, MainPanel::OnResourcesButton)
    EVT_BUTTON(ID_BUILDINGS_BUTTON, MainPanel::OnBuildingsButton)
    EVT_BUTTON(ID_UNITS_BUTTON, MainPanel::OnUnitsButton)
    EVT_DATAVIEW_SELECTION_CHANGED(ID_VILLAGE_LIST, MainPanel::OnVillageSelectionChanged)
    EVT_DATAVIEW_ITEM_ACTIVATED(ID_VILLAGE_LIST, MainPanel::OnVillageActivated)
    EVT_BUTTON(ID_BACK_BUTTON, MainPanel::OnBackButton)
    EVT_BUTTON(ID_LOGOUT_BUTTON, MainPanel::OnLogoutButton)
    EVT_BUTTON(ID_EXIT_BUTTON, MainPanel::OnExitButton)
wxEND_EVENT_TABLE()

MainPanel::MainPanel(wxFrame* frame)
    : wxPanel(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
              "panel"),
      frame_(frame),
      keyring_(this, loginPage_, [this] {
          mainSizer_->Layout();
          FitFrameToPage();
      }) {
    mainSizer_ = new wxBoxSizer(wxVERTICAL);
    SetSizer(mainSizer_);
    mainSizer_->Layout();
    listSelection_ = -1;
    currentPage_ = LOGIN_PAGE;
    ShowPage(LOGIN_PAGE);

    std::string userName;
    std::optional<std::string> password;
    const bool autoLogin = ReadConfig(userName, password, server_, refreshMinutes_);
    loginPage_.userName->SetValue(ToDisplay(userName));
    loginPage_.password->SetValue(ToDisplay(password.value_or("")));
    loginPage_.server->SetValue(ToDisplay(ServerAddressText(server_.address)));
    keyring_.Start(KeyringServerName(server_.address), password);
    loginPage_.Focus();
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
        FitFrameToPage();
        FocusPage(page);
        return;
    }
    Hide();
    pageSizers_[page] = build();
    mainSizer_->Add(pageSizers_[page], 1, wxEXPAND | wxALL, 0);
    mainSizer_->Show(pageSizers_[page], true, true);
    mainSizer_->Layout();
    Show();
    builtPages_.push_back(page);
    FitFrameToPage();
    FocusPage(page);
}

void MainPanel::FitFrameToPage() {
    const wxSize needed = mainSizer_->GetMinSize();
    frame_->SetMinClientSize(needed);
    wxSize client = frame_->GetClientSize();
    if (client.x < needed.x || client.y < needed.y) {
        client.IncTo(needed);
        frame_->SetClientSize(client);
        KeepOnScreen(frame_);  // a window grown at the screen's edge moves back on it
    }
    mainSizer_->Layout();
}

void MainPanel::FocusPage(int page) {
    switch (page) {
        case LOGIN_PAGE: loginPage_.Focus(); break;
        case VILLAGE_SELECTION_PAGE: villagePage_.Focus(); break;
        case BUILD_OPTIONS_PAGE: buildOptionsPage_.Focus(); break;
        default: break;
    }
}

void MainPanel::ShowLoginPage() {
    ShowOrBuild(LOGIN_PAGE, "Quorvel Bot - Login", [this] { return loginPage_.Build(this); });
    keyring_.RestoreNote();
    mainSizer_->Layout();
}

void MainPanel::ShowVillageSelectionPage() {
    if (villagePageStale_ && IsPageBuilt(VILLAGE_SELECTION_PAGE)) {
        listSelection_ = -1;
        villagePage_.Fill(account_);
    }
    villagePageStale_ = false;
    ShowOrBuild(VILLAGE_SELECTION_PAGE, "Quorvel Bot - Village Selection",
                [this] { return villagePage_.Build(this, account_); });
}

void MainPanel::ShowBuildOptionsPage() {
    ShowOrBuild(BUILD_OPTIONS_PAGE, "Quorvel Bot - Build Options",
                [this] { return buildOptionsPage_.Build(this); });
    if (account_.HasSelectedVillage()) buildOptionsPage_.ShowVillage(account_.SelectedVillage());
    FitFrameToPage();
}

void MainPanel::MoveForward(int page) {
    HidePage(currentPage_);
    pageHistory_.push_back(currentPage_);
    currentPage_ = page;
    ShowPage(page);
}

void MainPanel::OnBackButton(wxCommandEvent&) {
    if (pageHistory_.empty()) return;
    HidePage(currentPage_);
    currentPage_ = pageHistory_.back();
    pageHistory_.pop_back();
    ShowPage(currentPage_);
}

void MainPanel::EndSession(bool announce) {
    if (announce)
        ShowSelectionError("Your game session has ended. Please log in again.",
                           "Quorvel Bot - Session Ended");
    sessionCookie_.clear();
    account_ = Account();
    // The connections of the ended session close; the next login opens its own.
    server_.pool = std::make_shared<ConnectionPool>();
    toldNotices_.clear();
    listSelection_ = -1;
    villagePageStale_ = true;
    HidePage(currentPage_);
    pageHistory_.clear();
    currentPage_ = LOGIN_PAGE;
    ShowPage(LOGIN_PAGE);
}

void MainPanel::OnLogoutButton(wxCommandEvent&) { EndSession(false); }

void MainPanel::OnExitButton(wxCommandEvent&) {
    if (SectionWindowsAgreeToEnd()) std::exit(0);
}

void MainPanel::OnVillageSelectionChanged(wxDataViewEvent&) {
    listSelection_ = villagePage_.villageList->GetSelectedRow();
    villagePage_.selectVillageButton->Enable(listSelection_ >= 0);
}

void MainPanel::OnVillageActivated(wxDataViewEvent& event) {
    // Enter on the cursor row activates it even when nothing was selected.
    const int row = villagePage_.villageList->ItemToRow(event.GetItem());
    if (row >= 0) listSelection_ = row;
    wxCommandEvent command(wxEVT_NULL, 0);
    OnSelectVillageButton(command);
}
