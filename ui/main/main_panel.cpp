#include "ui/main/main_panel.h"

#include <wx/frame.h>
#include <wx/sizer.h>

#include <algorithm>

#include "session/config_reader.h"
#include "ui/main/failure_messages.h"
#include "ui/section/section_panel.h"
#include "ui/section/section_window.h"
#include "ui/window_fit.h"
#include "ui/window_placement.h"

MainPanel::MainPanel(wxFrame* frame, const Config& config)
    : wxPanel(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
              "panel"),
      frame_(frame),
      model_(config),
      watch_(model_, [this](size_t village) { OpenVillage(village); }),
      loginPage_(*this),
      villagePage_(*this),
      buildOptionsPage_(*this) {
    mainSizer_ = new wxBoxSizer(wxVERTICAL);
    SetSizer(mainSizer_);
    mainSizer_->Layout();
    changes_ = model_.Events().Subscribe(
        [this](const SessionChange& change) { OnSessionChange(change); });
    ShowPage(LOGIN_PAGE);
    loginPage_.Start(config);
}

void MainPanel::ShowPage(int page) {
    switch (page) {
        case LOGIN_PAGE:
            ShowLoginPage();
            break;
        case VILLAGE_SELECTION_PAGE:
            ShowVillageSelectionPage();
            break;
        case BUILD_OPTIONS_PAGE:
            ShowBuildOptionsPage();
            break;
        default:
            break;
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
        FitWindowToSizer(frame_, mainSizer_);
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
    FitWindowToSizer(frame_, mainSizer_);
    FocusPage(page);
}

void MainPanel::FitToPage() {
    mainSizer_->Layout();
    // A window grown at the screen's edge moves back onto it.
    if (FitWindowToSizer(frame_, mainSizer_)) KeepOnScreen(frame_);
}

void MainPanel::FocusPage(int page) {
    switch (page) {
        case LOGIN_PAGE:
            loginPage_.Focus();
            break;
        case VILLAGE_SELECTION_PAGE:
            villagePage_.Focus();
            break;
        case BUILD_OPTIONS_PAGE:
            buildOptionsPage_.Focus();
            break;
        default:
            break;
    }
}

void MainPanel::ShowLoginPage() {
    ShowOrBuild(LOGIN_PAGE, "Quorvel Bot - Login", [this] { return loginPage_.Build(this); });
    loginPage_.Shown();
    mainSizer_->Layout();
}

void MainPanel::ShowVillageSelectionPage() {
    ShowOrBuild(VILLAGE_SELECTION_PAGE, "Quorvel Bot - Village Selection",
                [this] { return villagePage_.Build(this); });
}

void MainPanel::ShowBuildOptionsPage() {
    ShowOrBuild(BUILD_OPTIONS_PAGE, "Quorvel Bot - Build Options",
                [this] { return buildOptionsPage_.Build(this); });
    const Account& account = model_.GetAccount();
    if (account.HasSelectedVillage()) buildOptionsPage_.ShowVillage(account.SelectedVillage());
    FitWindowToSizer(frame_, mainSizer_);
}

void MainPanel::MoveForward(int page) {
    HidePage(model_.CurrentPage());
    model_.MoveForward(page);
    ShowPage(page);
}

void MainPanel::MoveBack() {
    const int leaving = model_.CurrentPage();
    if (!model_.MoveBack()) return;
    HidePage(leaving);
    ShowPage(model_.CurrentPage());
}

void MainPanel::EndSession(bool announce) {
    if (announce)
        ShowErrorBox("Your game session has ended. Please log in again.",
                     "Quorvel Bot - Session Ended");
    HidePage(model_.CurrentPage());
    watch_.Stop();
    model_.EndSession();
    ShowPage(LOGIN_PAGE);
}

void MainPanel::OnSessionChange(const SessionChange& change) {
    // Logging in again keeps the account and its villages: the list stands.
    if (change.kind == SessionChangeKind::LoggedIn && IsPageBuilt(VILLAGE_SELECTION_PAGE))
        villagePage_.Fill(model_.GetAccount());
    if (change.kind == SessionChangeKind::VillageChosen && IsPageBuilt(BUILD_OPTIONS_PAGE))
        buildOptionsPage_.ShowVillage(model_.GetAccount().SelectedVillage());
}

void MainPanel::OpenVillage(size_t village) {
    for (SectionWindow* window : OpenSectionWindows())
        if (window->Panel()->VillageIndex() == village) {
            window->Show();
            window->Raise();
            return;
        }
    frame_->Show();
    frame_->Raise();
    if (model_.CurrentPage() == VILLAGE_SELECTION_PAGE &&
        village < model_.GetAccount().villages.size())
        villagePage_.ShowRow(static_cast<int>(village));
}
