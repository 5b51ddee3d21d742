#pragma once

#include <wx/panel.h>

#include <deque>
#include <vector>

#include "session/session_model.h"
#include "ui/main/build_options_page.h"
#include "ui/main/login_page.h"
#include "ui/main/page_host.h"
#include "ui/main/village_selection_page.h"

struct Config;
class wxBoxSizer;
class wxFrame;

/// The main window's content: the session model and its three pages (login,
/// village selection, build options), one shown at a time.
class MainPanel : public wxPanel, public PageHost {
public:
    /// `config` is config.ini as read at start.
    MainPanel(wxFrame* frame, const Config& config);

    void ShowPage(int page) override;
    void HidePage(int page) override;
    void MoveForward(int page) override;
    void MoveBack() override;
    void EndSession(bool announce) override;
    void FitToPage() override;
    KeyringNote& AfterLoginNote() override { return villagePage_.Note(); }
    wxWindow* Window() override { return this; }
    wxFrame* Frame() override { return frame_; }
    SessionModel& Model() override { return model_; }

    bool IsPageBuilt(int page) const;
    int CurrentPage() const { return model_.CurrentPage(); }
    const std::deque<int>& PageHistory() const { return model_.PageHistory(); }
    LoginPage& Login() { return loginPage_; }
    VillageSelectionPage& VillageSelection() { return villagePage_; }
    BuildOptionsPage& BuildOptions() { return buildOptionsPage_; }

private:
    void ShowLoginPage();
    void ShowVillageSelectionPage();
    void ShowBuildOptionsPage();
    /// Shows an existing page again or builds it with the given builder.
    template <typename BuildPage>
    void ShowOrBuild(int page, const wxString& title, BuildPage build);
    wxBoxSizer* PageSizer(int page) const;
    /// Puts the focus where the user goes next on the page.
    void FocusPage(int page);

    wxFrame* frame_;
    wxBoxSizer* mainSizer_ = nullptr;
    SessionModel model_;
    std::vector<int> builtPages_;
    LoginPage loginPage_;
    VillageSelectionPage villagePage_;
    BuildOptionsPage buildOptionsPage_;
    wxBoxSizer* pageSizers_[3] = {nullptr, nullptr, nullptr};
    /// The village page refills itself when a login brings a new account.
    SessionEvents::Subscription accountChanges_;
};
