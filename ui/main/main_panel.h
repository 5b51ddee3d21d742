#pragma once

#include <wx/panel.h>

#include <deque>
#include <vector>

#include "session/session_model.h"
#include "ui/main/build_options_page.h"
#include "ui/main/login_page.h"
#include "ui/main/page_host.h"
#include "ui/main/village_selection_page.h"
#include "ui/watch_keeper.h"

struct Config;
class wxBoxSizer;
class wxFrame;

/// The main window's content: the session model with the account's watch, and
/// its three pages (login, village selection, build options), one shown at a time.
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
    wxWindow* Window() override { return this; }
    wxFrame* Frame() override { return frame_; }
    SessionModel& Model() override { return model_; }
    WatchKeeper& Watch() override { return watch_; }
    /// A notice's "Open": raises the village's section window, or else this
    /// window with the village's row in the list.
    void OpenVillage(size_t village);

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
    /// The pages follow the model: the list a login brings, the chosen village.
    void OnSessionChange(const SessionChange& change);

    wxFrame* frame_;
    wxBoxSizer* mainSizer_ = nullptr;
    SessionModel model_;
    /// After the model, so that it goes first.
    WatchKeeper watch_;
    std::vector<int> builtPages_;
    LoginPage loginPage_;
    VillageSelectionPage villagePage_;
    BuildOptionsPage buildOptionsPage_;
    wxBoxSizer* pageSizers_[3] = {nullptr, nullptr, nullptr};
    SessionEvents::Subscription changes_;
};
