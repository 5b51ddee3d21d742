#pragma once

#include <wx/panel.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/records.h"
#include "game/section.h"
#include "net/server_settings.h"
#include "session/flow_result.h"
#include "ui/main/build_options_page.h"
#include "ui/main/login_keyring.h"
#include "ui/main/login_page.h"
#include "ui/main/village_selection_page.h"

class RunningOperation;
class WatchEvents;
struct LoginResult;
struct LoginAttempt;
class wxBoxSizer;
class wxFrame;
class wxDataViewEvent;

/// The main window's content: the login, village selection and build options
/// pages, the logged-in account and the session cookie.
class MainPanel : public wxPanel {
public:
    explicit MainPanel(wxFrame* frame);

    void ShowPage(int page);
    void HidePage(int page);
    bool IsPageBuilt(int page) const;

    int CurrentPage() const { return currentPage_; }
    const std::deque<int>& PageHistory() const { return pageHistory_; }
    Account& GetAccount() { return account_; }
    const std::string& SessionCookie() const { return sessionCookie_; }
    int ListSelection() const { return listSelection_; }
    /// The game server every request of this window goes to, read from config.ini.
    ServerSettings& Server() { return server_; }
    /// Minutes between the section window's stock reads; 0 reads none.
    int& RefreshMinutes() { return refreshMinutes_; }
    LoginPage& Login() { return loginPage_; }
    LoginKeyring& Keyring() { return keyring_; }
    VillageSelectionPage& VillageSelection() { return villagePage_; }
    BuildOptionsPage& BuildOptions() { return buildOptionsPage_; }
    /// Leaves the current page for the next one, remembering it for Back.
    void MoveForward(int page);
    /// Ends the game session: forgets the cookie and the account and returns to
    /// the login page with the user name and password kept; with announce,
    /// first tells the user that the server ended the session.
    void EndSession(bool announce);

    // Button and list handlers, run by the event table.
    void OnLoginButton(wxCommandEvent& event);
    void OnSelectVillageButton(wxCommandEvent& event);
    void OnResourcesButton(wxCommandEvent& event);
    void OnBuildingsButton(wxCommandEvent& event);
    void OnUnitsButton(wxCommandEvent& event);
    void OnVillageSelectionChanged(wxDataViewEvent& event);
    void OnVillageActivated(wxDataViewEvent& event);
    void OnBackButton(wxCommandEvent& event);
    void OnLogoutButton(wxCommandEvent& event);
    void OnExitButton(wxCommandEvent& event);

private:
    void ShowLoginPage();
    void ShowVillageSelectionPage();
    void ShowBuildOptionsPage();
    /// Shows an existing page again or builds it with the given builder.
    template <typename BuildPage>
    void ShowOrBuild(int page, const wxString& title, BuildPage build);
    wxBoxSizer* PageSizer(int page) const;
    void PresentLogin(FlowResult<LoginResult>& result, RunningOperation& operation);
    void PresentLoginAttempt(LoginAttempt& attempt, RunningOperation& operation);
    /// After a login with a typed game server that config.ini does not name,
    /// asks once whether to add it there.
    void OfferToRememberServer();
    /// Reads the resource page's stocks of the active village and opens the section.
    void ReadStocksAndOpen(Section section, const wxString& name, const wxString& title);
    void PresentSection(FlowResult<Village>& result, RunningOperation& operation, Section section,
                        const wxString& title);
    /// The box (or the session's end) for a failure no handler treats itself.
    void PresentFailure(const FlowFailure& failure);
    /// Grows the main window when the shown page needs more room than it has.
    void FitFrameToPage();
    /// Puts the focus where the user goes next on the page.
    void FocusPage(int page);
    /// Keeps the freshly read village and opens its section window, hiding this one.
    void OpenSection(const Village& village, Section section, const wxString& title);

    wxFrame* frame_;
    wxBoxSizer* mainSizer_ = nullptr;
    int currentPage_ = 0;
    std::deque<int> pageHistory_;
    std::vector<int> builtPages_;
    std::string sessionCookie_;
    Account account_;
    ServerSettings server_;
    /// Minutes between the section window's stock reads (Refresh: of config.ini).
    int refreshMinutes_ = 10;
    /// What the section windows told about each village in this session.
    std::map<std::string, std::shared_ptr<WatchEvents>> toldNotices_;
    int listSelection_ = -1;
    /// Set when a session ends: the next login refills the village selection page.
    bool villagePageStale_ = false;

    LoginPage loginPage_;
    LoginKeyring keyring_;
    VillageSelectionPage villagePage_;
    BuildOptionsPage buildOptionsPage_;
    wxBoxSizer* pageSizers_[3] = {nullptr, nullptr, nullptr};

    wxDECLARE_EVENT_TABLE();
};
