#pragma once
// The main window's state without a display: who is logged in, the session
// cookie, the game server with its connections, the chosen village and the
// way back through the pages. The pages read and change it; its rules are
// tested without a window.

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "base/clock.h"
#include "game/records.h"
#include "net/server_settings.h"
#include "session/flow_result.h"
#include "session/session_events.h"
#include "session/watch_state.h"

class ConnectionPool;
struct Config;
struct LoginResult;
struct VillageReading;
struct VillageSwitched;

/// What the model knows of the reads of one village in this session.
struct VillageStatus {
    std::optional<UnixSeconds> readAt;    ///< when its stocks were last read
    std::optional<UnixSeconds> failedAt;  ///< when a read last failed, if after readAt
    FlowFailure failure;                  ///< why it failed then
};

/// Every change is told to the listeners of Events(); the model is used on one
/// thread only (the GUI thread), and so are its listeners.
class SessionModel {
public:
    /// The windows number their pages; a session starts on this one, and
    /// starts there again after it ended.
    static constexpr int StartPage = 0;

    SessionModel();
    /// The game server, the refresh minutes and what config.ini names, as read at start.
    explicit SessionModel(const Config& config);

    /// Subscribe here to hear of every change below.
    SessionEvents& Events() { return events_; }

    Account& GetAccount() { return account_; }
    const Account& GetAccount() const { return account_; }
    const std::string& SessionCookie() const { return sessionCookie_; }
    /// The game server every request of the window goes to.
    ServerSettings& Server() { return server_; }
    const ServerSettings& Server() const { return server_; }
    /// The session's connections to it; a new pool once the session ends.
    const std::shared_ptr<ConnectionPool>& Pool() const { return pool_; }
    /// Minutes between the section window's stock reads; 0 reads none.
    int RefreshMinutes() const { return refreshMinutes_; }

    // The pages: the one shown and the way back.
    int CurrentPage() const { return currentPage_; }
    const std::deque<int>& PageHistory() const { return pageHistory_; }
    /// Leaves the current page for the next one, remembering it for Back.
    void MoveForward(int page);
    /// Returns to the page before; false when there is none.
    bool MoveBack();

    // The village list.
    int ListSelection() const { return listSelection_; }
    /// The row chosen in the village list; -1 for none.
    void SetListSelection(int row) { listSelection_ = row; }
    /// The chosen row when it names one of the account's villages.
    std::optional<size_t> ChosenVillage() const;

    // What each flow's result changes.
    /// The login brought a session: its cookie and the account replace the old ones.
    void LoggedIn(LoginResult& result);
    /// The server turned the login down; an answer without a cookie clears the stored one.
    void LoginRefused(FailureKind kind);
    /// The watch logged in again by itself: the new cookie serves every later read.
    void LoggedInAgain(std::string sessionCookie);
    /// The village at `index` is now the active one on the server.
    void VillageMadeActive(size_t index, const VillageSwitched& switched);
    /// The village at `index` as a section read it just now, fields and stocks.
    void VillageRead(size_t index, const Village& village, UnixSeconds at);
    /// A watch round's reading of one village: its stocks and crop balance
    /// replace the old ones, or its failure is kept.
    void ReadingArrived(const VillageReading& reading);
    /// What is known of the reads of the village at `index`.
    VillageStatus StatusOf(size_t index) const;
    /// Where the account's watch stands.
    const WatchState& Watch() const { return watch_; }
    void SetWatchState(const WatchState& state);
    /// The player logged out or gave the session up: the cookie, the account with
    /// its password, the connections and the way back go; the login page follows.
    void EndSession();

    // What config.ini says about the server, for the login page.
    /// True when config.ini names a game server (Server:).
    bool ConfigNamesServer() const { return configNamesServer_; }
    /// The server was just added to config.ini.
    void ServerRemembered() { configNamesServer_ = true; }
    /// Why the Proxy: entry cannot be used; "" when it can or there is none.
    const std::string& ProxyProblem() const { return proxyProblem_; }

private:
    Account account_;
    std::string sessionCookie_;
    ServerSettings server_;
    std::shared_ptr<ConnectionPool> pool_;
    int refreshMinutes_;
    int currentPage_ = StartPage;
    std::deque<int> pageHistory_;
    int listSelection_ = -1;
    std::vector<VillageStatus> villageStatus_;  ///< one per village of the account
    WatchState watch_;
    SessionEvents events_;
    bool configNamesServer_ = false;
    std::string proxyProblem_;
};
